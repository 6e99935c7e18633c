// The one way the GL backend reaches OpenGL. Desktop builds load desktop GL and OpenGL ES
// alike through libepoxy; the web build has only WebGL2's OpenGL ES 3.0 entry points.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// gl3.h must come first: the others lean on its types.
#include <GLES2/gl2ext.h>
#include <webgl/webgl2.h>
#else
#include <epoxy/gl.h>
#endif

namespace QEL::gpu::gl {

// Whether desktop-only GL calls exist in this build at all; an ES context on the desktop
// still has to avoid them at run time (see GLFlavour.h).
#ifdef __EMSCRIPTEN__
inline constexpr bool desktopGLBuild = false;
#else
inline constexpr bool desktopGLBuild = true;
#endif

}  // namespace QEL::gpu::gl

#ifdef __EMSCRIPTEN__
// Values of desktop enums that the tables shared by both flavours name in their desktop
// rows. An ES context is never sent them: its rows and calls are chosen at run time.
#define GL_BGRA 0x80E1
#define GL_UNSIGNED_SHORT_4_4_4_4_REV 0x8365
#define GL_UNSIGNED_SHORT_1_5_5_5_REV 0x8366
#define GL_DEPTH_COMPONENT32 0x81A7
#define GL_CLAMP_TO_BORDER 0x812D
#define GL_MIRROR_CLAMP_TO_EDGE 0x8743
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY 0x84FF
#define GL_POINT 0x1B00
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02
#define GL_POINT_SIZE_RANGE 0x0B12
#define GL_POLYGON_OFFSET_POINT 0x2A01
#define GL_POLYGON_OFFSET_LINE 0x2A02
#define GL_PROGRAM_POINT_SIZE 0x8642
#endif
