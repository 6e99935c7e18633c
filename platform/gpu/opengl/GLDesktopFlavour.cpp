// Desktop OpenGL 3.3 core; not part of the web build.
#include "platform/gpu/opengl/GLFlavour.h"

namespace QEL::gpu::gl {

namespace {

// Holds no state of its own: each GL override goes straight to the context current on the calling
// thread, so the caller makes it current first.
class DesktopFlavour final : public GLFlavour {
public:
    GlslDialect dialect() const override { return GlslDialect::Desktop330; }

    void prepareContext() const override
    {
        // Flat shading takes the first vertex's colour, and point sprites count v from the top.
        glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        // Pictures keep their top in row 0, which GL counts as the lowest row, so GL's lower left
        // is the picture's top left.
        glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    }

    void polygonMode(GLenum mode) const override { glPolygonMode(GL_FRONT_AND_BACK, mode); }
    void pointSize(float size) const override { glPointSize(size); }
    void enableDesktopCapability(GLenum capability, bool on) const override
    {
        on ? glEnable(capability) : glDisable(capability);
    }
    void depthRange(float nearValue, float farValue) const override { glDepthRange(nearValue, farValue); }
    void clearDepth(float depth) const override { glClearDepth(depth); }
    void textureSwizzle(GLenum target, const std::array<GLint, 4>& swizzle) const override
    {
        // Acts on the texture bound to target on the active unit, so the texture must be bound
        // before this call.
        glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, swizzle.data());
    }
    void samplerBorderColor(GLuint sampler, const std::array<float, 4>& colour) const override
    {
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, colour.data());
    }
    void samplerLodBias(GLuint sampler, float bias) const override
    {
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, bias);
    }
    void drawElements(GLenum mode, GLsizei count, GLenum type, uintptr_t offset, GLint baseVertex) const override
    {
        // With an index buffer bound, GL takes the pointer as a byte offset into it, hence the
        // cast. baseVertex is added to each index read: index 5 with a base of 100 fetches vertex
        // 105.
        glDrawElementsBaseVertex(mode, count, type, reinterpret_cast<const void*>(offset), baseVertex);
    }
    bool drawsWithBaseVertex() const override { return true; }
    void readBuffer(GLenum target, GLintptr offset, GLsizeiptr size, void* data) const override
    {
        // Returns once the bytes are copied; data needs room for size bytes.
        glGetBufferSubData(target, offset, size, data);
    }
};

}  // namespace

std::unique_ptr<GLFlavour> makeDesktopFlavour()
{
    return std::make_unique<DesktopFlavour>();
}

}  // namespace QEL::gpu::gl
