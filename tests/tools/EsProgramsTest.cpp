// GLSL ES 3.00 from the compiler on a native OpenGL ES 3.0 context, as WebGL2 runs it: the
// game's vertex and pixel programs, compiled separately, link by varying name, and a
// program draws what its constants, varyings and 3-D sampler say.
#include "platform/gpu/Semantics.h"
#include "platform/hlsl/Compiler.h"
#include "tools/shadertable/GamePrograms.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace QEL::hlsl {
namespace {

// Takes shader source through the compiler to GLSL ES 3.00 and hands the text to a real driver,
// which judges it by compiling, linking and drawing. The hidden window and its context are made
// once for the suite and shared by its tests, while the list of programs belongs to one test and
// is emptied into the driver after it. One test links every pair the game lists, and the other
// draws a quad into a small renderbuffer and reads one pixel back. Uniform and block lookups need
// a linked program, so linking comes first.
constexpr int size = 8;

class EsPrograms : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The profile and version must be set before the window and context are created, because
        // SDL reads these attributes at creation and later changes have no effect on them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        // The window exists to carry the context and is never shown. The drawing test renders into
        // its own framebuffer, so nothing depends on the window's pixels.
        window = SDL_CreateWindow("es", 0, 0, size, size, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_TRUE(context) << "no OpenGL ES 3.0 context (run under scripts/headless.sh): " << SDL_GetError();
        const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // rfind with start 0 tests for a prefix. A driver may return a later 3.x than was asked
        // for, so "OpenGL ES 3.2" passes too, while a desktop context, whose version string begins
        // with a number, fails.
        ASSERT_EQ(version.rfind("OpenGL ES 3.", 0), 0u) << version;
    }

    // The null checks let this follow a setup that stopped halfway. The context goes before the
    // window it was created for.
    static void TearDownTestSuite()
    {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
    }

    // Runs after each test while the suite's context is still current. Programs that failed to
    // link are in the list as well.
    void TearDown() override
    {
        for (GLuint program : programs)
            glDeleteProgram(program);
    }

    // The linked program, or 0 with the driver's log added to `log`.
    GLuint link(const gpu::ShaderCode& vertex, const gpu::ShaderCode& pixel, std::string& log)
    {
        const GLuint program = glCreateProgram();
        // Recorded before anything can fail, so TearDown deletes the program whichever way link
        // returns.
        programs.push_back(program);
        for (const gpu::ShaderCode* code : {&vertex, &pixel}) {
            const GLuint shader =
                glCreateShader(code->stage == gpu::ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
            const char* text = code->glsl.c_str();
            // The null length array tells GL that the text ends at its terminating zero, which
            // c_str() supplies.
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            GLint compiled = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
            // A failed compile does not return early. The loop goes on to the other stage, and the
            // link that then fails makes the function return 0, so `log` can hold the messages and
            // source of both stages.
            if (!compiled)
                log += infoLog(shader, glGetShaderInfoLog) + code->glsl;
            glAttachShader(program, shader);
            // Deleting an attached shader only marks it; GL keeps it until the program goes, so
            // the link below still has both stages.
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked)
            return program;
        log += infoLog(program, glGetProgramInfoLog);
        return 0;
    }

    // The getter is a parameter because the shader and program log functions share one signature.
    // The buffer starts zeroed, so a getter that writes nothing gives an empty string, and a log
    // longer than 4095 characters is cut there.
    template <typename GetLog>
    static std::string infoLog(GLuint object, GetLog getLog)
    {
        std::array<char, 4096> text{};
        getLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
        return text.data();
    }

    static inline SDL_Window* window = nullptr;
    static inline SDL_GLContext context = nullptr;
    std::vector<GLuint> programs;
};

// A failed compile is recorded without ending the test, and an empty ShaderCode comes back, so a
// loop over many pairs still reaches the later ones.
gpu::ShaderCode compileEs(const std::string& source, const std::string& entry, const std::string& profile)
{
    CompileResult result = compile(source, entry, profile, gpu::GlslDialect::Es300);
    EXPECT_TRUE(result.code) << entry << ": " << result.messages;
    if (!result.code)
        return {};
    EXPECT_EQ(result.code->dialect, gpu::GlslDialect::Es300);
    // The version directive has to open the text: GLSL ES treats a shader without it as version
    // 1.00.
    EXPECT_EQ(result.code->glsl.rfind("#version 300 es\n", 0), 0u) << result.code->glsl;
    return *result.code;
}

TEST_F(EsPrograms, EveryGamePairLinks)
{
    for (const shadertable::PairRequest& pair : shadertable::gameProgramPairs(".")) {
        std::string log;
        const gpu::ShaderCode vertex = compileEs(pair.vertex.source, pair.vertex.entry, pair.vertex.profile);
        const gpu::ShaderCode pixel = compileEs(pair.pixel.source, pair.pixel.entry, pair.pixel.profile);
        // The message is streamed only after link has returned, so `log` already holds the
        // driver's text. The source is cut to 200 characters to keep a failure readable.
        EXPECT_NE(link(vertex, pixel, log), 0u) << pair.vertex.entry << " + " << pair.pixel.entry << " of\n"
                                                << pair.vertex.source.substr(0, 200) << log;
    }
}

// The pixel program reads its inputs in another order than the vertex program writes them.
constexpr const char* drawSource = R"(
float4 offset;
float4 tint;
sampler3D volume;

struct Vertex {
    float4 position : POSITION;
    float4 colour : COLOR0;
    float2 a : TEXCOORD1;
    float3 b : TEXCOORD4;
};

Vertex vs_main(float3 position : POSITION)
{
    Vertex result;
    result.position = float4(position, 1);
    result.colour = float4(offset.x, 0, 0, 1);
    result.a = float2(0, offset.y);
    result.b = float3(0, 0, offset.z);
    return result;
}

float4 ps_main(float3 b : TEXCOORD4, float4 colour : COLOR0, float2 a : TEXCOORD1) : COLOR
{
    return float4(colour.r, a.y, b.z, 1) * tint + tex3D(volume, float3(0.5, 0.5, 0.5));
}
)";

// The values of a program's constants laid out in its constant block.
std::vector<uint8_t> constantBlock(const CompileResult& result, const char* name, const std::array<float, 4>& value)
{
    // The block has the size the compiler reports and starts as zeros, so constants that are not
    // written read as 0. The result must hold code and a constant called `name`, since both are
    // dereferenced unchecked.
    std::vector<uint8_t> block(result.code->constantBlockSize);
    const Constant& constant = result.constants.entries().at(*result.constants.find(name));
    // The callback supplies component k of the four values. Each write carries its own offset, so
    // the layout comes from the compiler and is not assumed here.
    for (const ConstantWrite& write : packConstant(constant, {4, [&](uint32_t k) { return double(value[k]); }}))
        std::copy(write.bytes.begin(), write.bytes.end(), block.begin() + write.offset);
    return block;
}

// The binding number joins the two halves: the program's block is pointed at it and the buffer is
// attached to it. GLSL ES 3.00 cannot state a block's binding in the shader, so this call must.
// The two stages need different numbers, or the second buffer would replace the first.
void bindBlock(GLuint program, const gpu::ShaderCode& code, const std::vector<uint8_t>& data, GLuint binding)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(), GL_STATIC_DRAW);
    glUniformBlockBinding(program, glGetUniformBlockIndex(program, code.constantBlockName.c_str()), binding);
    glBindBufferBase(GL_UNIFORM_BUFFER, binding, buffer);
}

// Vertex constant (0.2, 0.1, 0.05) through three varyings, scaled by the pixel constant
// (1, 2, 4), plus the volume's texel (0.2, 0.4, 0): (0.4, 0.6, 0.2) everywhere.
TEST_F(EsPrograms, ConstantsVaryingsAndVolumeSamplerDraw)
{
    const CompileResult vertex = compile(drawSource, "vs_main", "vs_1_1", gpu::GlslDialect::Es300);
    const CompileResult pixel = compile(drawSource, "ps_main", "ps_2_0", gpu::GlslDialect::Es300);
    ASSERT_TRUE(vertex.code && pixel.code) << vertex.messages << pixel.messages;
    std::string log;
    const GLuint program = link(*vertex.code, *pixel.code, log);
    ASSERT_NE(program, 0u) << log << vertex.code->glsl << pixel.code->glsl;
    glUseProgram(program);
    bindBlock(program, *vertex.code, constantBlock(vertex, "offset", {0.2f, 0.1f, 0.05f, 0}), 0);
    bindBlock(program, *pixel.code, constantBlock(pixel, "tint", {1, 2, 4, 1}), 1);
    // Matches the glViewport call below. glUniform calls act on the program in use, so
    // glUseProgram has to come first.
    glUniform4f(glGetUniformLocation(program, "qel_viewport"), 0, 0, size, size);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_3D, texture);
    // As normalised bytes, 51 / 255 = 0.2 and 102 / 255 = 0.4. With a single texel, the coordinate
    // in the shader cannot pick another value.
    const uint8_t texel[] = {51, 102, 0, 255};
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    ASSERT_EQ(pixel.code->samplers.size(), 1u);
    // The sampler is found by the name the compiler gave it in GLSL. Unit 0 is the active unit by
    // default, where the texture was bound.
    glUniform1i(glGetUniformLocation(program, pixel.code->samplers[0].glslName.c_str()), 0);

    GLuint target = 0, framebuffer = 0;
    glGenRenderbuffers(1, &target);
    glBindRenderbuffer(GL_RENDERBUFFER, target);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target);
    glViewport(0, 0, size, size);

    // Two triangles of a strip cover the whole viewport, so the pixel read back is certain to be
    // drawn. Depth 0.5 is inside the clip range whether that runs from 0 to 1 or from -1 to 1.
    const float corners[] = {-1, -1, 0.5f, 1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f};
    GLuint vertices = 0, layout = 0;
    glGenVertexArrays(1, &layout);
    glBindVertexArray(layout);
    glGenBuffers(1, &vertices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    const auto position = static_cast<GLuint>(gpu::attributeLocation(gpu::DeclUsage::Position, 0));
    glEnableVertexAttribArray(position);
    // Stride 0 means tightly packed, here 12 bytes a vertex; the vertex program adds w = 1 itself.
    glVertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    std::array<uint8_t, 4> read{};
    glReadPixels(size / 2, size / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    // GL keeps an error flag until it is read, so this one check covers the calls before it.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The expected colour in bytes: 0.4 * 255 = 102, 0.6 * 255 = 153 and 0.2 * 255 = 51, with one
    // step allowed for rounding.
    EXPECT_NEAR(read[0], 102, 1);
    EXPECT_NEAR(read[1], 153, 1);
    EXPECT_NEAR(read[2], 51, 1);
}

}  // namespace
}  // namespace QEL::hlsl
