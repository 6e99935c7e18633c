// A shadow of the OpenGL state the device changes: every setter compares with what GL
// already holds and sends nothing when it would change nothing.
#pragma once

#include "platform/gpu/opengl/GLApi.h"
#include "platform/gpu/opengl/GLFlavour.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace QEL::gpu::gl {

enum class Capability {
    Blend,
    DepthTest,
    StencilTest,
    CullFace,
    ScissorTest,
    OffsetFill,
    // Desktop GL only, from here on.
    OffsetLine,
    OffsetPoint,
    ProgramPointSize,
    Count
};

struct BlendState {
    GLenum sourceColor = GL_ONE, destColor = GL_ZERO, sourceAlpha = GL_ONE, destAlpha = GL_ZERO;
    GLenum equationColor = GL_FUNC_ADD, equationAlpha = GL_FUNC_ADD;
    bool operator==(const BlendState&) const = default;
};

struct StencilFace {
    GLenum func = GL_ALWAYS;
    GLint ref = 0;
    GLuint mask = 0xFFFFFFFF;
    GLenum fail = GL_KEEP, depthFail = GL_KEEP, pass = GL_KEEP;
    GLuint writeMask = 0xFFFFFFFF;
    bool operator==(const StencilFace&) const = default;
};

class GLStateCache {
public:
    // Reads nothing back: the cache starts from OpenGL's documented initial state, with the
    // texture units' samplers bound once by the owner.
    explicit GLStateCache(const GLFlavour& flavour) : flavour(flavour) {}

    void enable(Capability capability, bool on);
    void blend(const BlendState& state);
    void blendColor(const std::array<float, 4>& colour);
    void depthFunc(GLenum func);
    void depthMask(bool write);
    void colorMask(uint32_t mask);                        // bits red 1, green 2, blue 4, alpha 8
    void stencil(GLenum face, const StencilFace& state);  // GL_FRONT or GL_BACK
    void cullFace(GLenum face);
    void polygonMode(GLenum mode);
    void polygonOffset(float factor, float units);
    void viewport(const std::array<GLint, 4>& area);
    void depthRange(float nearValue, float farValue);
    void scissor(const std::array<GLint, 4>& area);
    void pointSize(float size);
    // Opens the colour, depth and stencil write masks, as clearing ignores them.
    void openWriteMasks();

    void useProgram(GLuint program);
    void bindFramebuffer(GLuint framebuffer);
    void bindTexture(uint32_t unit, GLenum target, GLuint texture);
    void bindArrayBuffer(GLuint buffer);
    void bindElementBuffer(GLuint buffer);

    // Forgets objects about to be deleted, so a new object with a reused name gets bound.
    void forgetTexture(GLuint texture);
    void forgetBuffer(GLuint buffer);
    void forgetFramebuffer(GLuint framebuffer);
    void forgetProgram(GLuint program);

    GLuint currentFramebuffer() const { return framebuffer; }
    // After a direct binding of the read or draw framebuffer: back to the shadowed one.
    void rebindFramebuffer();
    // GL state calls sent so far.
    uint64_t callCount() const { return calls; }

private:
    void activeTexture(uint32_t unit);

    const GLFlavour& flavour;
    uint64_t calls = 0;
    std::array<bool, static_cast<std::size_t>(Capability::Count)> capabilities{};
    BlendState blendState;
    std::array<float, 4> blendConstant{};
    GLenum depthCompare = GL_LESS;
    bool depthWrite = true;
    uint32_t colourMask = 15;
    std::array<StencilFace, 2> stencilFaces{};
    GLenum culledFace = GL_BACK;
    GLenum fillMode = GL_FILL;
    std::array<float, 2> offset{};
    std::array<GLint, 4> viewportArea{-1, -1, -1, -1};
    std::array<float, 2> depthRangeValues{0, 1};
    std::array<GLint, 4> scissorArea{-1, -1, -1, -1};
    float pointSizeValue = 1;
    GLuint program = 0;
    GLuint framebuffer = 0;
    uint32_t activeUnit = 0;
    struct UnitBindings {
        GLuint texture2D = 0, textureCube = 0, texture3D = 0;
    };
    std::array<UnitBindings, 8> units{};
    GLuint arrayBuffer = 0;
    GLuint elementBuffer = 0;
};

}  // namespace QEL::gpu::gl
