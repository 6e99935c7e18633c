// Compiled HLSL programs drawing on the OpenGL device, checked by reading pixels back.
#include "platform/gpu/Adapter.h"
#include "platform/hlsl/Compiler.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace QEL::hlsl {
namespace {

// The position is multiplied as a row vector, so matWorld carries its translation in the last row.
// The flag lets one pixel program draw both plain and textured squares, which shows that a bool
// constant arrives too.
constexpr const char* source = R"(
float4x4 matWorld;
float4 tint;
float brightness;
bool useTexture;
sampler2D colourMap;

struct Vertex {
    float4 position : POSITION;
    float2 uv : TEXCOORD0;
};

Vertex vs_main(float3 position : POSITION, float2 uv : TEXCOORD0)
{
    Vertex result;
    result.position = mul(float4(position, 1), matWorld);
    result.uv = uv;
    return result;
}

float4 ps_main(float2 uv : TEXCOORD0) : COLOR
{
    float4 colour = tint * brightness;
    if (useTexture) colour *= tex2D(colourMap, uv);
    return colour;
}
)";

// Width and height of the window, the back buffer and the image read back; pixelAt relies on it as
// the row length.
constexpr int size = 64;

struct Rgb {
    int r, g, b;
};

// A square of clip-space side 0.5 around the origin, at depth 0.5, u running left to right.
struct QuadVertex {
    // Five packed floats, 20 bytes. The offsets in makeGeometry and the stream stride in
    // beginFrame depend on this layout.
    float x, y, z, u, v;
};
// The order is that of a triangle strip: top left, top right, bottom left, bottom right. Four
// vertices thus give two triangles that share a diagonal.
constexpr std::array<QuadVertex, 4> quad{{
    {-0.25f, 0.25f, 0.5f, 0, 0},
    {0.25f, 0.25f, 0.5f, 1, 0},
    {-0.25f, -0.25f, 0.5f, 0, 1},
    {0.25f, -0.25f, 0.5f, 1, 1},
}};

// Row-major, with the offsets in the last row: (px, py, pz, 1) times this matrix gives (px + x, py
// + y, pz + z, 1).
std::array<float, 16> translation(float x, float y, float z)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

// The adapter and window are shared by the suite, while the device, programs and geometry are made
// anew for each test, so render state and constants do not leak between tests.
class HlslDraw : public ::testing::Test {
protected:
    // A failed assertion leaves this function early with the window still null. SetUp checks both
    // pointers again, so each test then reports a failure instead of using them.
    static void SetUpTestSuite()
    {
        adapter = gpu::createOpenGLAdapter();
        ASSERT_TRUE(adapter) << "no OpenGL 3.3 display (run under scripts/headless.sh)";
        window = SDL_CreateWindow("hlsl", 0, 0, size, size, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window) << SDL_GetError();
    }

    static void TearDownTestSuite()
    {
        // The window is null if the suite's setup stopped early.
        if (window)
            SDL_DestroyWindow(window);
        window = nullptr;
        adapter.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(adapter && window);
        gpu::PresentParameters parameters;
        parameters.backBufferWidth = parameters.backBufferHeight = size;
        parameters.backBufferFormat = gpu::Format::X8R8G8B8;
        ASSERT_EQ(adapter->createDevice(gpu::DeviceType::Hal, window, gpu::createFlags::HardwareVertexProcessing,
                                        parameters, device),
                  gpu::Result::Ok);
        compileProgram("vs_main", "vs_1_1", vertex);
        compileProgram("ps_main", "ps_2_0", pixel);
        ASSERT_EQ(device->createVertexShader(*vertex.code, vertexShader), gpu::Result::Ok);
        ASSERT_EQ(device->createPixelShader(*pixel.code, pixelShader), gpu::Result::Ok);
        makeGeometry();
        makeTexture();
    }

    // The result is kept whole because both parts are needed later: the code to create the shader
    // and the constants to set values by name.
    void compileProgram(const char* entry, const char* profile, CompileResult& result)
    {
        result = compile(source, entry, profile);
        ASSERT_TRUE(result.code) << result.messages;
    }

    void makeGeometry()
    {
        // The offsets follow QuadVertex: three floats of position take bytes 0 to 11, so the
        // texture coordinates start at 12. The end marker closes the list.
        const gpu::VertexElement elements[] = {
            {0, 0, gpu::DeclType::Float3, gpu::DeclMethod::Default, gpu::DeclUsage::Position, 0},
            {0, 12, gpu::DeclType::Float2, gpu::DeclMethod::Default, gpu::DeclUsage::TexCoord, 0},
            gpu::declEnd(),
        };
        ASSERT_EQ(device->createVertexDeclaration(elements, declaration), gpu::Result::Ok);
        ASSERT_EQ(device->createVertexBuffer(sizeof quad, 0, gpu::Pool::Managed, vertices), gpu::Result::Ok);
        void* data = nullptr;
        ASSERT_EQ(vertices->lock(0, 0, data, 0), gpu::Result::Ok);
        // All four vertices, 80 bytes, are written while the buffer is locked; the pointer must
        // not be used after unlock.
        std::memcpy(data, quad.data(), sizeof quad);
        ASSERT_EQ(vertices->unlock(), gpu::Result::Ok);
    }

    // Two texels: left (255, 255, 128), right (128, 255, 255).
    void makeTexture()
    {
        ASSERT_EQ(device->createTexture(2, 1, 1, 0, gpu::Format::A8R8G8B8, gpu::Pool::Managed, texture),
                  gpu::Result::Ok);
        gpu::LockedRect locked{};
        ASSERT_EQ(texture->lockRect(0, locked, nullptr, 0), gpu::Result::Ok);
        // Alpha comes first in argb, so the second value is red 128, green 255, blue 255.
        const uint32_t texels[] = {gpu::argb(255, 255, 255, 128), gpu::argb(255, 128, 255, 255)};
        // The texture is one row high, so a single copy is enough. With more rows each would have
        // to be placed by the locked pitch.
        std::memcpy(locked.bits, texels, sizeof texels);
        ASSERT_EQ(texture->unlockRect(0), gpu::Result::Ok);
    }

    // The name must be one the vertex program uses, because the lookup result is dereferenced
    // without a check.
    gpu::Result setVertexConstant(const char* name, const std::array<float, 16>& matrix)
    {
        return vertex.constants.setMatrix(*device, vertexShader.get(), *vertex.constants.find(name), matrix);
    }

    // Call beginFrame first, as this relies on the shaders, declaration and stream it binds. Every
    // constant is set on each call, so a square never depends on the values of the one drawn
    // before it.
    void drawQuad(const std::array<float, 16>& world, bool textured)
    {
        const auto& constants = pixel.constants;
        const std::array<float, 4> tint{1, 0.5f, 0.25f, 1};
        ASSERT_EQ(setVertexConstant("matWorld", world), gpu::Result::Ok);
        ASSERT_EQ(constants.setVector(*device, pixelShader.get(), *constants.find("tint"), tint), gpu::Result::Ok);
        ASSERT_EQ(constants.setFloat(*device, pixelShader.get(), *constants.find("brightness"), 0.8f), gpu::Result::Ok);
        ASSERT_EQ(constants.setBool(*device, pixelShader.get(), *constants.find("useTexture"), textured),
                  gpu::Result::Ok);
        // The stage is taken from the compiled table, so the texture follows whatever slot the
        // compiler chose. It is bound for plain squares as well; the flag alone decides whether it
        // shows.
        ASSERT_EQ(device->setTexture(constants.samplerIndex(*constants.find("colourMap")), texture.get()),
                  gpu::Result::Ok);
        ASSERT_EQ(device->drawPrimitive(gpu::PrimitiveType::TriangleStrip, 0, 2), gpu::Result::Ok);
    }

    void beginFrame()
    {
        // With culling off, the winding of the strip does not matter.
        ASSERT_EQ(device->setRenderState(gpu::RenderState::CullMode, static_cast<uint32_t>(gpu::CullMode::None)),
                  gpu::Result::Ok);
        ASSERT_EQ(device->setVertexDeclaration(declaration.get()), gpu::Result::Ok);
        ASSERT_EQ(device->setStreamSource(0, vertices.get(), 0, sizeof(QuadVertex)), gpu::Result::Ok);
        ASSERT_EQ(device->setVertexShader(vertexShader.get()), gpu::Result::Ok);
        ASSERT_EQ(device->setPixelShader(pixelShader.get()), gpu::Result::Ok);
        // The black background is what the tests expect wherever no square is drawn.
        ASSERT_EQ(device->clear(gpu::clearFlags::Target, gpu::argb(255, 0, 0, 0), 1, 0), gpu::Result::Ok);
        ASSERT_EQ(device->beginScene(), gpu::Result::Ok);
    }

    // Expects RGBA bytes with the top row first. Pixel (16, 16) starts at byte (16 * 64 + 16) * 4
    // = 4160. Both coordinates must lie in 0 to 63, since nothing checks them.
    Rgb pixelAt(const std::vector<uint8_t>& image, int x, int y) const
    {
        const uint8_t* p = &image[static_cast<size_t>((y * size + x) * 4)];
        return {p[0], p[1], p[2]};
    }

    static inline std::unique_ptr<gpu::Adapter> adapter;
    static inline SDL_Window* window = nullptr;
    // The device is declared before everything created from it, so it is destroyed last; the
    // static adapter outlives it.
    std::unique_ptr<gpu::Device> device;
    CompileResult vertex, pixel;
    std::unique_ptr<gpu::Shader> vertexShader, pixelShader;
    std::unique_ptr<gpu::VertexDeclaration> declaration;
    std::unique_ptr<gpu::VertexBuffer> vertices;
    std::unique_ptr<gpu::Texture> texture;
};

// The tolerance of 2 absorbs rounding, as in 0.2 * 128, which is 25.6 and is expected as 26.
void expectColour(const Rgb& actual, const Rgb& expected, const char* where)
{
    EXPECT_NEAR(actual.r, expected.r, 2) << where;
    EXPECT_NEAR(actual.g, expected.g, 2) << where;
    EXPECT_NEAR(actual.b, expected.b, 2) << where;
}

// With y up in clip space and row 0 at the top of the image, a translation by (-0.5, 0.5)
// moves the centred square into the top-left quarter, (0.5, -0.5) into the bottom-right.
// A square pushed to depth -0.5 lies in front of the near plane and is clipped away.
TEST_F(HlslDraw, ConstantsReachTheProgramsAndMulAppliesTheRowVectorConvention)
{
    beginFrame();
    // The centre lands on pixel (16, 16), as (-0.5 + 1) / 2 * 64 = 16, and the square covers about
    // 8 to 24 each way.
    drawQuad(translation(-0.5f, 0.5f, 0), false);
    drawQuad(translation(0.5f, -0.5f, 0), true);
    drawQuad(translation(-0.5f, -0.5f, -1), false);
    ASSERT_EQ(device->endScene(), gpu::Result::Ok);
    const auto image = device->readBackBuffer(gpu::PixelOrder::RGBA);
    ASSERT_EQ(image.size(), static_cast<size_t>(size * size * 4));

    // tint * brightness = (0.8, 0.4, 0.2); the texels scale it channel by channel.
    expectColour(pixelAt(image, 16, 16), {204, 102, 51}, "untextured square, top left");
    // This square spans 40 to 56, so x = 44 gives u = 0.25 and x = 52 gives u = 0.75. Those are
    // the centres of the two texels, where even a linear filter returns one texel unmixed. Here
    // blue is scaled by 128 / 255, from 51 to about 26; at the right texel red drops from 204 to
    // about 102.
    expectColour(pixelAt(image, 44, 48), {204, 102, 26}, "textured square, left texel");
    expectColour(pixelAt(image, 52, 48), {102, 102, 51}, "textured square, right texel");
    expectColour(pixelAt(image, 32, 32), {0, 0, 0}, "centre, where no square stays");
    expectColour(pixelAt(image, 48, 16), {0, 0, 0}, "top right, never drawn");
    expectColour(pixelAt(image, 16, 48), {0, 0, 0}, "bottom left, clipped by depth");
}

// Direct3D puts pixel centres on integer coordinates. The square spans clip x and y of
// ±0.25, pixels 24 to 40; moved a quarter pixel right and down its edges lie at 24.25 and
// 40.25, so it covers the pixels whose integer centres are 25 to 40.
TEST_F(HlslDraw, PixelCentresLieOnIntegerCoordinates)
{
    // Clip space is 2 units wide, so one pixel is 2 / 64 and a quarter of it 0.5 / 64. The shift
    // keeps the edges off the pixel centres, where the fill rule would decide the outcome. Y is
    // negated because it points up in clip space.
    const float quarterPixel = 0.5f / size;
    beginFrame();
    drawQuad(translation(quarterPixel, -quarterPixel, 0), false);
    ASSERT_EQ(device->endScene(), gpu::Result::Ok);
    const auto image = device->readBackBuffer(gpu::PixelOrder::RGBA);
    const Rgb drawn{204, 102, 51}, background{0, 0, 0};
    // The value serves once as a column and once as a row, with the other coordinate at 32, well
    // inside the square. Centre 24 lies before the edge at 24.25 and 41 lies after the one at
    // 40.25.
    for (int along : {24, 41}) {
        expectColour(pixelAt(image, along, 32), background, "column outside");
        expectColour(pixelAt(image, 32, along), background, "row outside");
    }
    for (int along : {25, 40}) {
        expectColour(pixelAt(image, along, 32), drawn, "column inside");
        expectColour(pixelAt(image, 32, along), drawn, "row inside");
    }
}

// A sampler whose stage has no texture reads opaque black, whatever the stage held before.
TEST_F(HlslDraw, SamplerWithoutATextureReadsOpaqueBlack)
{
    beginFrame();
    // Draws once with the texture bound, so that the stage has held something before it is
    // emptied.
    drawQuad(translation(0, 0, 0), true);
    ASSERT_EQ(device->setTexture(pixel.constants.samplerIndex(*pixel.constants.find("colourMap")), nullptr),
              gpu::Result::Ok);
    // Clearing to white removes the first square and makes a black result stand out from the
    // background. The second draw reuses the shaders and constants already set, so useTexture is
    // still true.
    ASSERT_EQ(device->clear(gpu::clearFlags::Target, gpu::argb(255, 255, 255, 255), 1, 0), gpu::Result::Ok);
    ASSERT_EQ(device->drawPrimitive(gpu::PrimitiveType::TriangleStrip, 0, 2), gpu::Result::Ok);
    ASSERT_EQ(device->endScene(), gpu::Result::Ok);
    const auto image = device->readBackBuffer(gpu::PixelOrder::RGBA);
    // The square spans 24 to 40, so the two samples at 28 and 36 fall where the left and right
    // texels would show if the old texture were still read.
    expectColour(pixelAt(image, 28, 32), {0, 0, 0}, "square, left half");
    expectColour(pixelAt(image, 36, 32), {0, 0, 0}, "square, right half");
    expectColour(pixelAt(image, 8, 8), {255, 255, 255}, "outside the square");
}

}  // namespace
}  // namespace QEL::hlsl
