// Translation of the device's codes to OpenGL values: one row per code.
#pragma once

#include "platform/gpu/Drawing.h"
#include "platform/gpu/Formats.h"
#include "platform/gpu/States.h"
#include "platform/gpu/VertexElement.h"

#include "platform/gpu/opengl/GLApi.h"

#include <array>
#include <optional>

namespace QEL::gpu::gl {

// How texels are rearranged between Direct3D's layout, which the system copies keep, and
// the one the GL is given. ES has no BGRA, reversed packings or swizzles, so its formats
// are converted as they are sent and read (see TexelConversion.h).
enum class TexelConversion : uint8_t {
    None,
    Bgra8,     // B, G, R, A bytes to R, G, B, A
    Bgrx8,     // as Bgra8, alpha made opaque
    Argb1555,  // 16 bits A1 R5 G5 B5 to R5 G5 B5 A1
    Xrgb1555,  // as Argb1555, alpha made opaque
    Argb4444,  // 16 bits A4 R4 G4 B4 to R4 G4 B4 A4
    HalfRed,   // one half float to (r, 1, 1, 1)
    FloatRed,  // one float to (r, 1, 1, 1)
};

struct TextureFormat {
    GLenum internalFormat = 0;
    GLenum format = 0;  // 0 for block-compressed formats
    GLenum type = 0;
    std::array<GLint, 4> swizzle{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    TexelConversion conversion = TexelConversion::None;
};

// Null for formats that cannot back a texture here; `es` picks ES 3.0's formats.
std::optional<TextureFormat> textureFormat(Format format, bool es);

struct DepthFormat {
    GLenum internalFormat = 0;
    GLenum attachment = 0;
    uint32_t depthBits = 0;
};
std::optional<DepthFormat> depthFormat(Format format, bool es);

struct AttributeFormat {
    GLint size = 0;  // components, or GL_BGRA for packed colours
    GLenum type = 0;
    GLboolean normalized = GL_FALSE;
    // A packed colour read as R, G, B, A bytes: the vertex program swaps red and blue (ES).
    bool swapRedBlue = false;
};
std::optional<AttributeFormat> attributeFormat(DeclType type, bool es);

GLenum primitiveMode(PrimitiveType type);
// Vertices (or indices) read by `count` primitives of that type.
uint32_t verticesOfPrimitives(PrimitiveType type, uint32_t count);

GLenum compareFunction(uint32_t cmp);
GLenum stencilOperation(uint32_t op);
GLenum blendEquation(uint32_t op);
GLenum blendFactor(uint32_t blend);
// ES has no border colour: border addressing clamps to the edge texel there.
GLenum addressMode(uint32_t address, bool mirrorOnceAvailable, bool es);
GLenum polygonMode(uint32_t fill);

}  // namespace QEL::gpu::gl
