/*
 * Runs the pixel tests against a real OpenGL device. One adapter and one hidden SDL window serve a
 * whole suite, while each test gets its own 64 x 64 device, vertex declarations and vertex buffer,
 * set to plain diffuse output on a cleared target. The quad helpers build six vertices and pass
 * them through drawVertices, which refills the shared buffer and draws. A test then reads the
 * result from the back buffer with pixel and compares it, with channel giving the expected 8-bit
 * value.
 */
#include "tests/platform/gpu/GLTestDevice.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>

namespace QEL::gpu::test {

std::unique_ptr<Adapter> GLDeviceTest::adapter;
void* GLDeviceTest::window = nullptr;

int channel(float value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void GLDeviceTest::SetUpTestSuite()
{
    adapter = createOpenGLAdapter();
    // A failed assertion only leaves this function, so window stays null; SetUp checks both
    // pointers before it uses them.
    ASSERT_TRUE(adapter) << "no OpenGL 3.3 display (run under scripts/headless.sh)";
    window = SDL_CreateWindow("gpu tests", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
}

void GLDeviceTest::TearDownTestSuite()
{
    if (window)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    // Cleared because the static outlives the suite, and a stale pointer would pass the check in
    // SetUp.
    window = nullptr;
    adapter.reset();
}

void GLDeviceTest::SetUp()
{
    ASSERT_TRUE(adapter && window);
    PresentParameters parameters;
    parameters.backBufferWidth = width;
    parameters.backBufferHeight = height;
    parameters.backBufferFormat = Format::X8R8G8B8;
    parameters.backBufferCount = 1;
    parameters.windowed = true;
    parameters.enableAutoDepthStencil = true;
    parameters.autoDepthStencilFormat = Format::D24S8;
    parameters.presentationInterval = presentInterval::Immediate;
    ASSERT_EQ(adapter->createDevice(DeviceType::Hal, window, createFlags::HardwareVertexProcessing, parameters, device),
              Result::Ok);
    // Offsets must match ScreenVertex: four floats take bytes 0 to 15, the two colours start at 16
    // and 20, the texture coordinates at 24, for a stride of 32.
    const VertexElement screen[] = {
        {0, 0, DeclType::Float4, DeclMethod::Default, DeclUsage::PositionT, 0},
        {0, 16, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 0},
        {0, 20, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 1},
        {0, 24, DeclType::Float2, DeclMethod::Default, DeclUsage::TexCoord, 0},
        declEnd(),
    };
    // Offsets must match LitVertex: position at 0, normal at 12, colour at 24, texture coordinates
    // at 28, for a stride of 36.
    const VertexElement lit[] = {
        {0, 0, DeclType::Float3, DeclMethod::Default, DeclUsage::Position, 0},
        {0, 12, DeclType::Float3, DeclMethod::Default, DeclUsage::Normal, 0},
        {0, 24, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 0},
        {0, 28, DeclType::Float2, DeclMethod::Default, DeclUsage::TexCoord, 0},
        declEnd(),
    };
    ASSERT_EQ(device->createVertexDeclaration(screen, screenDeclaration), Result::Ok);
    ASSERT_EQ(device->createVertexDeclaration(lit, litDeclaration), Result::Ok);
    // Every draw of the fixture goes through these 4096 bytes. A quad needs 6 x 32 = 192 bytes as
    // ScreenVertex or 6 x 36 = 216 as LitVertex.
    ASSERT_EQ(device->createVertexBuffer(4096, usage::Dynamic | usage::WriteOnly, Pool::Default, vertexBuffer),
              Result::Ok);
    // Plain colour output unless a test asks for more.
    device->setRenderState(RenderState::Lighting, 0);
    device->setRenderState(RenderState::CullMode, static_cast<uint32_t>(CullMode::None));
    device->setRenderState(RenderState::ZEnable, 0);
    // Stage 0 passes the vertex colour through, so a bound texture has no effect until a test
    // changes the operation or argument.
    device->setTextureStageState(0, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->setTextureStageState(0, TextureStageState::ColorArg1, textureArg::Diffuse);
    device->setTextureStageState(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    device->setTextureStageState(0, TextureStageState::AlphaArg1, textureArg::Diffuse);
    ASSERT_EQ(device->clear(clearFlags::Target | clearFlags::ZBuffer | clearFlags::Stencil, 0xFF000000, 1, 0),
              Result::Ok);
}

void GLDeviceTest::TearDown()
{
    // The resources go before the device that created them.
    vertexBuffer.reset();
    screenDeclaration.reset();
    litDeclaration.reset();
    device.reset();
}

// Copies the vertices to the start of the buffer and draws them as a triangle list. The bytes must
// fit the 4096 allocated in SetUp, and stride must match the declaration. A failed assertion
// returns from this helper only, so the calling test carries on.
void GLDeviceTest::drawVertices(const void* vertices, uint32_t bytes, uint32_t stride, VertexDeclaration* declaration,
                                uint32_t triangles)
{
    void* data = nullptr;
    ASSERT_EQ(vertexBuffer->lock(0, bytes, data, lock::Discard), Result::Ok);
    std::memcpy(data, vertices, bytes);
    ASSERT_EQ(vertexBuffer->unlock(), Result::Ok);
    ASSERT_EQ(device->setVertexDeclaration(declaration), Result::Ok);
    ASSERT_EQ(device->setStreamSource(0, vertexBuffer.get(), 0, stride), Result::Ok);
    ASSERT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, 0, triangles), Result::Ok);
}

void GLDeviceTest::drawScreenQuad(float left, float top, float right, float bottom, float z, Color diffuse,
                                  Color specular, float u0, float v0, float u1, float v1)
{
    const ScreenVertex a{left, top, z, 1, diffuse, specular, u0, v0};
    const ScreenVertex b{right, top, z, 1, diffuse, specular, u1, v0};
    const ScreenVertex c{right, bottom, z, 1, diffuse, specular, u1, v1};
    const ScreenVertex d{left, bottom, z, 1, diffuse, specular, u0, v1};
    // The corners run clockwise from the top left, and both triangles share the diagonal from a to
    // c.
    const ScreenVertex vertices[] = {a, b, c, a, c, d};
    drawVertices(vertices, sizeof vertices, sizeof(ScreenVertex), screenDeclaration.get(), 2);
}

void GLDeviceTest::drawQuad(const std::array<LitVertex, 4>& q)
{
    const LitVertex vertices[] = {q[0], q[1], q[2], q[0], q[2], q[3]};
    drawVertices(vertices, sizeof vertices, sizeof(LitVertex), litDeclaration.get(), 2);
}

// Needs at least texWidth * texHeight texels, stored row by row from the top level's first row.
// The checks are EXPECT because gtest's ASSERT macros can't be used in a function that returns a
// value.
std::unique_ptr<Texture> GLDeviceTest::solidTexture(const std::vector<Color>& texels, uint32_t texWidth,
                                                    uint32_t texHeight)
{
    std::unique_ptr<Texture> texture;
    EXPECT_EQ(device->createTexture(texWidth, texHeight, 1, 0, Format::A8R8G8B8, Pool::Managed, texture), Result::Ok);
    LockedRect locked;
    EXPECT_EQ(texture->lockRect(0, locked, nullptr, 0), Result::Ok);
    // Rows are copied one at a time because the locked pitch may be larger than texWidth * 4.
    for (uint32_t row = 0; row < texHeight; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + row * locked.pitch, &texels[row * texWidth], texWidth * 4);
    EXPECT_EQ(texture->unlockRect(0), Result::Ok);
    return texture;
}

// Reads back the whole image on every call. x and y must be below 64, as nothing checks them:
// pixel (2, 3) starts at byte (3 * 64 + 2) * 4 = 776.
Rgba GLDeviceTest::pixel(uint32_t x, uint32_t y)
{
    const std::vector<uint8_t> image = device->readBackBuffer(PixelOrder::RGBA);
    const size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return {image[at], image[at + 1], image[at + 2], image[at + 3]};
}

void GLDeviceTest::setOrthographic()
{
    // x and y in -1..1 fill the screen, depth 0..10 maps to 0..1.
    Matrix projection;
    // The rest of the matrix keeps its defaults, so only z is scaled: a depth of 5 becomes 0.5.
    projection.m[2][2] = 0.1f;
    device->setTransform(TransformType::Projection, projection);
}

}  // namespace QEL::gpu::test
