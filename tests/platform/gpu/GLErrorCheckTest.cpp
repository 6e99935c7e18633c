// GL errors stop a checked build at the call that made them, and a render target the GL
// cannot draw into is refused when it is made.
#include "platform/gpu/opengl/GLErrorCheck.h"
#include "platform/gpu/opengl/GLTables.h"
#include "platform/gpu/opengl/GLTextures.h"
#include "tests/platform/gpu/GLTestDevice.h"

#include <SDL2/SDL.h>

namespace QEL::gpu::test {
namespace {

using gl::GLSurface;

// GL_TEXTURE_2D is no capability of a core context.
void wrongGLCall()
{
    glEnable(GL_TEXTURE_2D);
}

class GLErrorCheckTest : public GLDeviceTest {
protected:
    void SetUp() override
    {
        // The GL's driver runs threads of its own: the dying child starts afresh.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        GLDeviceTest::SetUp();
    }
};

TEST_F(GLErrorCheckTest, AWrongCallAbortsNamingTheDriversMessage)
{
    ASSERT_TRUE(gl::stopOnGLErrors()) << "the context offers no debug output";
    EXPECT_DEATH(wrongGLCall(), "GL error [0-9]+: GL_INVALID_ENUM in glEnable");
}

TEST_F(GLErrorCheckTest, AShaderThatFailsToCompileIsLeftToItsCompiler)
{
    ASSERT_TRUE(gl::stopOnGLErrors());
    const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    const char* text = "#version 330 core\nnot a shader";
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_TRUE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    glDeleteShader(shader);
    EXPECT_EQ(compiled, GL_FALSE);
}

TEST_F(GLErrorCheckTest, TheDevicesContextStopsAtAWrongCallInCheckedBuildsOnly)
{
    if constexpr (gl::glErrorsStopTheProgram) {
        EXPECT_DEATH(wrongGLCall(), "GL error [0-9]+: GL_INVALID_ENUM");
    } else {
        wrongGLCall();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    }
}

// A surface over level 0 of a texture whose level 0 has `defined` storage or none.
struct TargetCase {
    const char* name;
    bool defined;
    Result expected;
};

TEST_F(GLErrorCheckTest, ARenderTargetIsDrawableOnlyWithAnImage)
{
    const TargetCase cases[] = {
        {"image defined", true, Result::Ok},
        {"no image", false, Result::NotAvailable},
    };
    const auto shared = std::make_shared<gl::GLShared>(window, SDL_GL_GetCurrentContext(), gl::GLFeatures{});
    const gl::TextureFormat format = *gl::textureFormat(Format::A8R8G8B8, false);
    const SurfaceDesc desc{Format::A8R8G8B8, usage::RenderTarget, Pool::Default, MultisampleType::None, 8, 8};
    for (const TargetCase& target : cases) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        shared->cache.bindTexture(0, GL_TEXTURE_2D, texture);
        if (target.defined)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        {
            GLSurface surface(shared, desc, GLSurface::Image{texture, GL_TEXTURE_2D, 0}, format, nullptr);
            EXPECT_EQ(surface.checkTarget(), target.expected) << target.name;
        }
        shared->cache.forgetTexture(texture);
        glDeleteTextures(1, &texture);
    }
}

}  // namespace
}  // namespace QEL::gpu::test
