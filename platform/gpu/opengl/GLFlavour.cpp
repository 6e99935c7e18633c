#include "platform/gpu/opengl/GLFlavour.h"

#include <cstring>

namespace QEL::gpu::gl {

std::unique_ptr<GLFlavour> makeDesktopFlavour();

namespace {

class EsFlavour final : public GLFlavour {
public:
    GlslDialect dialect() const override { return GlslDialect::Es300; }
    void prepareContext() const override {}
    void polygonMode(GLenum) const override {}
    void pointSize(float) const override {}
    void enableDesktopCapability(GLenum, bool) const override {}
    void depthRange(float nearValue, float farValue) const override { glDepthRangef(nearValue, farValue); }
    void clearDepth(float depth) const override { glClearDepthf(depth); }
    // ES formats are stored so that they read right without a swizzle (see GLTables.cpp).
    void textureSwizzle(GLenum, const std::array<GLint, 4>&) const override {}
    // Border addressing clamps to the edge on ES (see addressMode).
    void samplerBorderColor(GLuint, const std::array<float, 4>&) const override {}
    // ES has no level-of-detail bias: textures sample unbiased there.
    void samplerLodBias(GLuint, float) const override {}
    void drawElements(GLenum mode, GLsizei count, GLenum type, uintptr_t offset, GLint) const override
    {
        glDrawElements(mode, count, type, reinterpret_cast<const void*>(offset));
    }
    bool drawsWithBaseVertex() const override { return false; }
    void readBuffer(GLenum target, GLintptr offset, GLsizeiptr size, void* data) const override
    {
#ifdef __EMSCRIPTEN__
        // WebGL2 reads buffers directly, and maps them only for writing.
        glGetBufferSubData(target, offset, size, data);
#else
        if (const void* mapped = glMapBufferRange(target, offset, size, GL_MAP_READ_BIT))
            std::memcpy(data, mapped, static_cast<std::size_t>(size));
        glUnmapBuffer(target);
#endif
    }
};

}  // namespace

std::unique_ptr<GLFlavour> makeFlavour(bool es)
{
    if constexpr (desktopGLBuild) {
        if (!es)
            return makeDesktopFlavour();
    }
    return std::make_unique<EsFlavour>();
}

}  // namespace QEL::gpu::gl
