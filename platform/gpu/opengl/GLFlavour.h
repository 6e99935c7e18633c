// The GL calls that differ between desktop OpenGL 3.3 core and OpenGL ES 3.0 (WebGL2 and
// the ES contexts of desktop drivers). The device and its objects are one for both; what
// only desktop GL can do goes through here, and ES gets the nearest equivalent or nothing:
// - filling: ES draws every fill mode solid (no wireframe or point filling);
// - point size: ES programs always size their points (generated and compiled alike);
// - base vertex: ES re-points the vertex attributes instead (the device does it);
// - flat shading: ES takes the last vertex of a primitive, Direct3D the first;
// - samplers: border addressing clamps to the edge, the level-of-detail bias is ignored;
// - packed colours, BGRA and reversed texel layouts, swizzled formats and 32-bit integer
//   depth are converted or replaced by the tables (GLTables.h, TexelConversion.h) and the
//   vertex programs (CompiledInterface.h).
// The web build compiles only the ES flavour.
#pragma once

#include "platform/gpu/ShaderCode.h"
#include "platform/gpu/opengl/GLApi.h"

#include <array>
#include <memory>

namespace QEL::gpu::gl {

class GLFlavour {
public:
    virtual ~GLFlavour() = default;

    virtual GlslDialect dialect() const = 0;
    bool es() const { return dialect() == GlslDialect::Es300; }
    // Sets what stays for the context's life, once it is current.
    virtual void prepareContext() const = 0;
    virtual void polygonMode(GLenum mode) const = 0;
    virtual void pointSize(float size) const = 0;
    // Line and point depth offset, and program point size: capabilities ES has not.
    virtual void enableDesktopCapability(GLenum capability, bool on) const = 0;
    virtual void depthRange(float nearValue, float farValue) const = 0;
    virtual void clearDepth(float depth) const = 0;
    virtual void textureSwizzle(GLenum target, const std::array<GLint, 4>& swizzle) const = 0;
    virtual void samplerBorderColor(GLuint sampler, const std::array<float, 4>& colour) const = 0;
    virtual void samplerLodBias(GLuint sampler, float bias) const = 0;
    // An indexed draw; `baseVertex` is added to every index where the GL can, else it must be 0.
    virtual void drawElements(GLenum mode, GLsizei count, GLenum type, uintptr_t offset, GLint baseVertex) const = 0;
    virtual bool drawsWithBaseVertex() const = 0;
    // Copies bytes of the buffer bound to `target` into `data`.
    virtual void readBuffer(GLenum target, GLintptr offset, GLsizeiptr size, void* data) const = 0;
};

// The flavour of an ES context when `es`, else of a desktop one (the web build is always ES).
std::unique_ptr<GLFlavour> makeFlavour(bool es);

}  // namespace QEL::gpu::gl
