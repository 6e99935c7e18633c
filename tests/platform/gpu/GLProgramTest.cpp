// Compiled programs (as the HLSL compiler hands them over) paired with generated
// fixed-function halves, their constant blocks, and the caching of generated programs and
// GL state.
#include "tests/platform/gpu/GLTestDevice.h"

#include "core/Exception.h"
#include "platform/gpu/opengl/FixedFunctionShaders.h"
#include "platform/gpu/opengl/GLStatistics.h"

#include <cstring>

namespace QEL::gpu::test {
namespace {

using RS = RenderState;

// Pretransformed-free vertex program: positions in clip space, passing colour 0 and a
// two-component texture coordinate, following the clip conventions of Semantics.h.
std::string vertexProgram(GlslDialect dialect)
{
    return gl::programHeader(dialect) +
           "layout(location = 0) in vec4 in_POSITION0;\n"
           "layout(location = 4) in vec4 in_COLOR0;\n" +
           gl::varyingLayout(0, dialect) + "out vec4 qel_varying0;\n" + gl::varyingLayout(2, dialect) +
           "out vec2 qel_varying2;\n"
           "layout(std140) uniform VertexConstants { vec4 offset; } vc;\n"
           "void main() {\n"
           "    vec4 p = in_POSITION0 + vc.offset;\n"
           "    gl_Position = vec4(p.x, -p.y, 2.0 * p.z - p.w, p.w);\n"
           "    qel_varying0 = in_COLOR0;\n"
           "    qel_varying2 = vec2(0.25, 0.75);\n"
           "}\n";
}

// Pixel program: its constant colour times colour 0.
std::string pixelProgram(GlslDialect dialect)
{
    return gl::programHeader(dialect) + gl::varyingLayout(0, dialect) +
           "in vec4 qel_varying0;\n"
           "layout(location = 0) out vec4 out_COLOR0;\n"
           "layout(std140) uniform PixelConstants { vec4 tint; } pc;\n"
           "void main() {\n"
           "    out_COLOR0 = pc.tint * qel_varying0;\n"
           "}\n";
}

class GLProgramTest : public GLDeviceTest {
protected:
    // A program of the device's dialect, with the text `program` gives for it.
    std::unique_ptr<Shader> makeShader(ShaderStage stage, std::string (*program)(GlslDialect), const char* block)
    {
        ShaderCode code;
        code.stage = stage;
        code.dialect = device->glslDialect();
        code.glsl = program(code.dialect);
        code.constantBlockName = block;
        code.constantBlockSize = 16;
        std::unique_ptr<Shader> shader;
        const Result result = stage == ShaderStage::Vertex ? device->createVertexShader(code, shader)
                                                           : device->createPixelShader(code, shader);
        EXPECT_EQ(result, Result::Ok);
        return shader;
    }

    void drawClipQuad(Color colour)
    {
        const LitVertex a{-1, 1, 0.5f, 0, 0, 0, colour, 0, 0}, b{1, 1, 0.5f, 0, 0, 0, colour, 0, 0},
            c{1, -1, 0.5f, 0, 0, 0, colour, 0, 0}, d{-1, -1, 0.5f, 0, 0, 0, colour, 0, 0};
        drawQuad({a, b, c, d});
    }

    GLStatistics stats() { return glStatistics(*device).value(); }
};

TEST_F(GLProgramTest, CompiledVertexProgramFeedsFixedPixelStages)
{
    auto vertex = makeShader(ShaderStage::Vertex, vertexProgram, "VertexConstants");
    // The fixed stage samples a 2x2 texture at the program's coordinate (0.25, 0.75): bottom left.
    auto texture = solidTexture({0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, 2, 2);
    device->setTexture(0, texture.get());
    device->setTextureStageState(0, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::Modulate));
    device->setTextureStageState(0, TextureStageState::ColorArg1, textureArg::Texture);
    device->setTextureStageState(0, TextureStageState::ColorArg2, textureArg::Diffuse);
    ASSERT_EQ(device->setVertexShader(vertex.get()), Result::Ok);
    const float offset[4] = {0, 0, 0, 0};
    ASSERT_EQ(device->setShaderConstants(vertex.get(), 0, offset, sizeof offset), Result::Ok);
    drawClipQuad(0xFF808080);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{0, 0, 128, 255}), 1);
}

TEST_F(GLProgramTest, FixedVertexProcessingFeedsCompiledPixelProgramWithAlphaTest)
{
    auto pixelShader = makeShader(ShaderStage::Pixel, pixelProgram, "PixelConstants");
    ASSERT_EQ(device->setPixelShader(pixelShader.get()), Result::Ok);
    const float tint[4] = {1, 0.5f, 0.25f, 1};
    ASSERT_EQ(device->setShaderConstants(pixelShader.get(), 0, tint, sizeof tint), Result::Ok);
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{255, 128, 64, 255}), 1);

    // The alpha test applies to a compiled program's output too.
    device->clear(clearFlags::Target, 0xFF000000, 1, 0);
    device->setRenderState(RS::AlphaTestEnable, 1);
    device->setRenderState(RS::AlphaRef, 200);
    device->setRenderState(RS::AlphaFunc, static_cast<uint32_t>(Cmp::GreaterEqual));
    drawScreenQuad(0, 0, 32, 64, 0, 0x80FFFFFF);
    drawScreenQuad(32, 0, 64, 64, 0, 0xFFFFFFFF);
    EXPECT_RGBA_NEAR(pixel(16, 32), (Rgba{0, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(48, 32), (Rgba{255, 128, 64, 255}), 1);

    EXPECT_EQ(device->setShaderConstants(pixelShader.get(), 8, tint, sizeof tint), Result::InvalidCall);
}

// Passes that draw the same geometry with different programs compare depths for
// equality, so every generated position must be computed identically.
TEST(GeneratedVertexProgram, DeclaresAnInvariantPosition)
{
    for (GlslDialect dialect : {GlslDialect::Desktop330, GlslDialect::Es300})
        for (bool pretransformed : {false, true}) {
            gl::VertexKey key;
            key.pretransformed = pretransformed;
            EXPECT_NE(gl::fixedVertexSource(key, dialect).find("invariant gl_Position;"), std::string::npos);
        }
}

TEST_F(GLProgramTest, BadProgramTextIsRefused)
{
    ShaderCode code;
    code.stage = ShaderStage::Pixel;
    code.dialect = device->glslDialect();
    code.glsl = gl::programHeader(code.dialect) + "void main() { this is not glsl }\n";
    std::unique_ptr<Shader> shader;
    EXPECT_EQ(device->createPixelShader(code, shader), Result::InvalidCall);
    EXPECT_FALSE(shader);
    code.stage = ShaderStage::Vertex;
    EXPECT_EQ(device->createPixelShader(code, shader), Result::InvalidCall);
}

// A compiled program that does not size its points draws them at the render state's size.
TEST_F(GLProgramTest, CompiledVertexProgramDrawsPointsOfTheStatesSize)
{
    auto vertex = makeShader(ShaderStage::Vertex, vertexProgram, "VertexConstants");
    ASSERT_EQ(device->setVertexShader(vertex.get()), Result::Ok);
    const float offset[4] = {0, 0, 0, 0};
    ASSERT_EQ(device->setShaderConstants(vertex.get(), 0, offset, sizeof offset), Result::Ok);
    device->setRenderState(RS::PointSize, floatBits(8));
    const LitVertex point{0, 0, 0.5f, 0, 0, 0, 0xFFFFFFFF, 0, 0};
    void* data = nullptr;
    ASSERT_EQ(vertexBuffer->lock(0, sizeof point, data, lock::Discard), Result::Ok);
    std::memcpy(data, &point, sizeof point);
    ASSERT_EQ(vertexBuffer->unlock(), Result::Ok);
    device->setVertexDeclaration(litDeclaration.get());
    device->setStreamSource(0, vertexBuffer.get(), 0, sizeof(LitVertex));
    ASSERT_EQ(device->drawPrimitive(PrimitiveType::PointList, 0, 1), Result::Ok);
    // Centred on the corner between pixels 31 and 32: pixels 28 to 35.
    for (uint32_t at : {28u, 35u})
        EXPECT_RGBA_NEAR(pixel(at, at), (Rgba{255, 255, 255, 255}), 0);
    for (uint32_t at : {27u, 36u})
        EXPECT_RGBA_NEAR(pixel(at, at), (Rgba{0, 0, 0, 255}), 0);
}

// A program translated for the other kind of GL cannot compile here, and says so.
TEST_F(GLProgramTest, AProgramOfTheOtherDialectIsRefused)
{
    const GlslDialect own = device->glslDialect();
    const GlslDialect other = own == GlslDialect::Es300 ? GlslDialect::Desktop330 : GlslDialect::Es300;
    ShaderCode code;
    code.stage = ShaderStage::Pixel;
    code.dialect = other;
    code.glsl = pixelProgram(other);
    std::unique_ptr<Shader> shader;
    try {
        device->createPixelShader(code, shader);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.error, "Wrong GLSL dialect");
    }
    EXPECT_FALSE(shader);
}

TEST_F(GLProgramTest, UnchangedStateIsNotSentAgainAndProgramsAreMadeOncePerKey)
{
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    const GLStatistics first = stats();
    // The same draw again: no state call, no new program.
    device->setRenderState(RS::CullMode, static_cast<uint32_t>(CullMode::None));
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    const GLStatistics second = stats();
    EXPECT_EQ(second.stateCalls, first.stateCalls);
    EXPECT_EQ(second.programsCompiled, first.programsCompiled);
    EXPECT_EQ(second.draws, first.draws + 1);

    // A new fixed-function key compiles its halves once; going back compiles nothing.
    device->setRenderState(RS::FogEnable, 1);
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    const GLStatistics fogged = stats();
    EXPECT_GT(fogged.programsCompiled, second.programsCompiled);
    device->setRenderState(RS::FogEnable, 0);
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    device->setRenderState(RS::FogEnable, 1);
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    EXPECT_EQ(stats().programsCompiled, fogged.programsCompiled);
    EXPECT_EQ(stats().programsLinked, fogged.programsLinked);
}

// Programs of one text share a shader object and so their linked programs, while each
// keeps its own constants; the object stays while any of them lives.
TEST_F(GLProgramTest, ProgramsOfOneTextShareTheirLinkedProgramButNotTheirConstants)
{
    auto red = makeShader(ShaderStage::Pixel, pixelProgram, "PixelConstants");
    auto green = makeShader(ShaderStage::Pixel, pixelProgram, "PixelConstants");
    const float redTint[4] = {1, 0, 0, 1}, greenTint[4] = {0, 1, 0, 1};
    ASSERT_EQ(device->setShaderConstants(red.get(), 0, redTint, sizeof redTint), Result::Ok);
    ASSERT_EQ(device->setShaderConstants(green.get(), 0, greenTint, sizeof greenTint), Result::Ok);
    device->setPixelShader(red.get());
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{255, 0, 0, 255}), 0);
    const uint64_t linked = stats().programsLinked;

    device->setPixelShader(green.get());
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{0, 255, 0, 255}), 0);
    EXPECT_EQ(stats().programsLinked, linked);

    red.reset();
    drawScreenQuad(0, 0, 64, 64, 0, 0xFF808080);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{0, 128, 0, 255}), 1);
    EXPECT_EQ(stats().programsLinked, linked);

    // With the last of them gone, the text is compiled and linked anew.
    green.reset();
    auto blue = makeShader(ShaderStage::Pixel, pixelProgram, "PixelConstants");
    const float blueTint[4] = {0, 0, 1, 1};
    ASSERT_EQ(device->setShaderConstants(blue.get(), 0, blueTint, sizeof blueTint), Result::Ok);
    device->setPixelShader(blue.get());
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{0, 0, 255, 255}), 0);
    EXPECT_EQ(stats().programsLinked, linked + 1);
}

}  // namespace
}  // namespace QEL::gpu::test
