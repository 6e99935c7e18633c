// Output-merger behaviour of the OpenGL device: clears, depth, culling, blending, alpha
// test, stencil, scissor and write masks, with expectations worked out by hand.
#include "tests/platform/gpu/GLTestDevice.h"

#include <algorithm>
#include <cstring>

namespace QEL::gpu::test {
namespace {

using RS = RenderState;

// A suite name of its own on top of the shared device fixture; there is no added state.
class GLPipelineTest : public GLDeviceTest {};

TEST_F(GLPipelineTest, ClearFillsTheViewportWithTheColour)
{
    ASSERT_EQ(device->clear(clearFlags::Target, 0xFF336699, 1, 0), Result::Ok);
    // The viewport covers pixels 8 to 23 both ways. The second clear must stay inside it, so (40,
    // 40) keeps the first colour and (10, 20) takes the new one.
    ASSERT_EQ(device->setViewport({8, 8, 16, 16, 0, 1}), Result::Ok);
    ASSERT_EQ(device->clear(clearFlags::Target, 0xFFFF0000, 1, 0), Result::Ok);
    EXPECT_RGBA_NEAR(pixel(40, 40), (Rgba{0x33, 0x66, 0x99, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(10, 20), (Rgba{255, 0, 0, 255}), 0);
}

// Direct3D puts pixel centres on integer coordinates: a square from 8.25 to 16.25 covers
// the pixels 9 to 16, drawn from screen positions and from transformed ones alike.
TEST_F(GLPipelineTest, PixelCentresLieOnIntegerCoordinates)
{
    // The quarter-pixel offset tells the two conventions apart. With centres on integers, 8 lies
    // outside and 16 inside; with centres on halves, 8.5 to 15.5 would be covered, lighting pixel
    // 8 and leaving 16 dark.
    drawScreenQuad(8.25f, 8.25f, 16.25f, 16.25f, 0, 0xFFFFFFFF);
    setOrthographic();
    // Maps pixel positions on the 64-pixel target to clip space, where 0 becomes -1 and 64 becomes
    // 1, with y flipped. The second square thus lands on 40.25 to 48.25 after the transform.
    const auto clipX = [](float x) { return x / 32 - 1; };
    const auto clipY = [](float y) { return 1 - y / 32; };
    const float left = clipX(40.25f), right = clipX(48.25f), top = clipY(40.25f), bottom = clipY(48.25f);
    drawQuad({LitVertex{left, top, 1, 0, 0, -1, 0xFFFFFFFF, 0, 0}, LitVertex{right, top, 1, 0, 0, -1, 0xFFFFFFFF, 0, 0},
              LitVertex{right, bottom, 1, 0, 0, -1, 0xFFFFFFFF, 0, 0},
              LitVertex{left, bottom, 1, 0, 0, -1, 0xFFFFFFFF, 0, 0}});
    // Corner 8 is the square given in screen positions and corner 40 the transformed one; both
    // must cover the same pixels relative to their corner.
    for (uint32_t corner : {8u, 40u}) {
        EXPECT_EQ(pixel(corner, corner + 4)[0], 0) << "column " << corner;
        EXPECT_EQ(pixel(corner + 4, corner)[0], 0) << "row " << corner;
        EXPECT_EQ(pixel(corner + 1, corner + 4)[0], 255) << "column " << corner + 1;
        EXPECT_EQ(pixel(corner + 4, corner + 1)[0], 255) << "row " << corner + 1;
        EXPECT_EQ(pixel(corner + 8, corner + 4)[0], 255) << "column " << corner + 8;
        EXPECT_EQ(pixel(corner + 4, corner + 8)[0], 255) << "row " << corner + 8;
        EXPECT_EQ(pixel(corner + 9, corner + 4)[0], 0) << "column " << corner + 9;
    }
}

TEST_F(GLPipelineTest, NearerTriangleWinsWhicheverIsDrawnFirst)
{
    device->setRenderState(RS::ZEnable, 1);
    device->setRenderState(RS::ZFunc, static_cast<uint32_t>(Cmp::LessEqual));
    // Green at 0.6 fails LessEqual against red's 0.3 on the left, while on the right blue at 0.3
    // passes over green. Both draw orders are thus covered in one image.
    drawScreenQuad(0, 0, 32, 64, 0.3f, 0xFFFF0000);   // near, left half
    drawScreenQuad(0, 0, 64, 64, 0.6f, 0xFF00FF00);   // far, whole screen
    drawScreenQuad(32, 0, 64, 64, 0.3f, 0xFF0000FF);  // near, right half, over the far one
    EXPECT_RGBA_NEAR(pixel(16, 32), (Rgba{255, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(48, 32), (Rgba{0, 0, 255, 255}), 0);

    // With depth writes off the far quad still tests against what is there.
    device->setRenderState(RS::ZWriteEnable, 0);
    // The near quads left 0.3 in the buffer, and 0.6 is greater, so the far quad now passes and
    // covers the red.
    device->setRenderState(RS::ZFunc, static_cast<uint32_t>(Cmp::Greater));
    drawScreenQuad(0, 0, 64, 64, 0.6f, 0xFFFFFFFF);
    EXPECT_RGBA_NEAR(pixel(16, 32), (Rgba{255, 255, 255, 255}), 0);
}

// An indexed draw reads vertex index + base vertex (after the stream's offset); the next
// draw without a base reads from the start again.
TEST_F(GLPipelineTest, IndexedDrawsAddTheBaseVertexToEveryIndex)
{
    // Builds a full-height rectangle in the order top left, top right, bottom right, bottom left,
    // which is the order the index list below expects.
    const auto quad = [](float left, float right, Color colour) {
        return std::array<ScreenVertex, 4>{
            ScreenVertex{left, 0, 0, 1, colour, 0, 0, 0}, ScreenVertex{right, 0, 0, 1, colour, 0, 0, 0},
            ScreenVertex{right, 64, 0, 1, colour, 0, 0, 0}, ScreenVertex{left, 64, 0, 1, colour, 0, 0, 0}};
    };
    // One unused vertex, then a red quad on the left, then a green one on the right.
    std::array<ScreenVertex, 9> vertices{};
    const auto red = quad(0, 32, 0xFFFF0000), green = quad(32, 64, 0xFF00FF00);
    // Element 0 stays unused, red takes 1 to 4 and green 5 to 8.
    std::copy(red.begin(), red.end(), vertices.begin() + 1);
    std::copy(green.begin(), green.end(), vertices.begin() + 5);
    void* data = nullptr;
    ASSERT_EQ(vertexBuffer->lock(0, sizeof vertices, data, lock::Discard), Result::Ok);
    std::memcpy(data, vertices.data(), sizeof vertices);
    ASSERT_EQ(vertexBuffer->unlock(), Result::Ok);
    std::unique_ptr<IndexBuffer> indices;
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const uint16_t corners[] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(device->createIndexBuffer(sizeof corners, usage::WriteOnly, Format::Index16, Pool::Managed, indices),
              Result::Ok);
    ASSERT_EQ(indices->lock(0, sizeof corners, data, 0), Result::Ok);
    std::memcpy(data, corners, sizeof corners);
    ASSERT_EQ(indices->unlock(), Result::Ok);
    device->setVertexDeclaration(screenDeclaration.get());
    // The offset of one vertex skips the unused element, so index 0 with base 0 reads element 1.
    device->setStreamSource(0, vertexBuffer.get(), sizeof(ScreenVertex), sizeof(ScreenVertex));
    device->setIndices(indices.get());

    // Base vertex 4 turns index 0 into 4, and the stream offset makes that element 5, the first
    // green corner. Leaving out the base would draw red, and leaving out the offset would start at
    // the last red corner.
    ASSERT_EQ(device->drawIndexedPrimitive(PrimitiveType::TriangleList, 4, 0, 4, 0, 2), Result::Ok);
    EXPECT_RGBA_NEAR(pixel(16, 32), (Rgba{0, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(48, 32), (Rgba{0, 255, 0, 255}), 0);
    // Removes the green quad, so that the right half is black only if the next draw stays off it.
    device->clear(clearFlags::Target, 0xFF000000, 1, 0);
    ASSERT_EQ(device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), Result::Ok);
    EXPECT_RGBA_NEAR(pixel(16, 32), (Rgba{255, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(48, 32), (Rgba{0, 0, 0, 255}), 0);
}

TEST_F(GLPipelineTest, CullModesRemoveTrianglesByTheirScreenWinding)
{
    // A cull mode names the winding that is removed: Ccw hides the counter-clockwise triangle and
    // keeps the clockwise one.
    struct Case {
        CullMode mode;
        bool clockwiseShown, counterClockwiseShown;
    };
    for (const Case c :
         {Case{CullMode::None, true, true}, Case{CullMode::Ccw, true, false}, Case{CullMode::Cw, false, true}}) {
        device->clear(clearFlags::Target, 0xFF000000, 1, 0);
        device->setRenderState(RS::CullMode, static_cast<uint32_t>(c.mode));
        // Left: clockwise on the screen (y grows downwards). Right: counter-clockwise.
        const ScreenVertex clockwise[] = {
            {4, 4, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {28, 4, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {4, 60, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
        // Goes down before it goes right, which reverses the winding of the left triangle.
        const ScreenVertex counter[] = {{36, 4, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                        {36, 60, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                        {60, 4, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
        drawVertices(clockwise, sizeof clockwise, sizeof(ScreenVertex), screenDeclaration.get(), 1);
        drawVertices(counter, sizeof counter, sizeof(ScreenVertex), screenDeclaration.get(), 1);
        // (8, 8) and (40, 8) both lie 4 pixels in from the right-angled corner of their triangle,
        // clear of its edges.
        EXPECT_EQ(pixel(8, 8)[0], c.clockwiseShown ? 255 : 0) << static_cast<int>(c.mode);
        EXPECT_EQ(pixel(40, 8)[0], c.counterClockwiseShown ? 255 : 0) << static_cast<int>(c.mode);
    }
}

TEST_F(GLPipelineTest, TextureRowZeroIsTheTopOfTheScreen)
{
    // The first two texels are row 0, so red belongs at the top and an upside-down upload would
    // swap the two colours.
    auto texture = solidTexture({0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF}, 2, 2);
    device->setTexture(0, texture.get());
    device->setTextureStageState(0, TextureStageState::ColorArg1, textureArg::Texture);
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    EXPECT_RGBA_NEAR(pixel(32, 8), (Rgba{255, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(32, 56), (Rgba{0, 0, 255, 255}), 0);
}

TEST_F(GLPipelineTest, BlendModesOfTheGame)
{
    struct Case {
        Blend source, dest;
        Rgba expected;
    };
    // Background (0.2, 0.4, 0.6), drawn colour (0.8, 0.4, 0.2) with alpha 0.25.
    const float bg[] = {51 / 255.f, 102 / 255.f, 153 / 255.f}, fg[] = {204 / 255.f, 102 / 255.f, 51 / 255.f};
    const float alpha = 64 / 255.f;
    auto mix = [&](auto f) { return Rgba{channel(f(0)), channel(f(1)), channel(f(2)), 255}; };
    // Worked red levels: adding gives 51 + 204 = 255, alpha blending gives 204 * 0.251 + 51 *
    // 0.749 = 89, and multiplying gives 0.8 * 0.2 * 255 = 41. Multiplying works by using the
    // background as the source factor and dropping the destination term.
    const Case cases[] = {
        {Blend::One, Blend::One, mix([&](int c) { return bg[c] + fg[c]; })},
        {Blend::SrcAlpha, Blend::InvSrcAlpha, mix([&](int c) { return fg[c] * alpha + bg[c] * (1 - alpha); })},
        {Blend::DestColor, Blend::Zero, mix([&](int c) { return fg[c] * bg[c]; })},
    };
    device->setRenderState(RS::AlphaBlendEnable, 1);
    for (const Case& c : cases) {
        // Blending reads what is already there, so the background has to be restored before each
        // case.
        device->clear(clearFlags::Target, 0xFF336699, 1, 0);
        device->setRenderState(RS::SrcBlend, static_cast<uint32_t>(c.source));
        device->setRenderState(RS::DestBlend, static_cast<uint32_t>(c.dest));
        drawScreenQuad(0, 0, 64, 64, 0, 0x40CC6633);
        SCOPED_TRACE(static_cast<int>(c.source));
        EXPECT_RGBA_NEAR(pixel(32, 32), c.expected, 1);
    }
}

TEST_F(GLPipelineTest, AlphaTestComparesWithTheReference)
{
    device->setRenderState(RS::AlphaTestEnable, 1);
    // The reference is on the 0 to 255 scale. The strip with alpha 0x80 equals it exactly, so
    // GreaterEqual and Greater differ there, and a slight rounding in the comparison would show.
    device->setRenderState(RS::AlphaRef, 128);
    struct Case {
        Cmp func;
        bool below, at, above;  // alpha 127, 128, 129 drawn
    };
    for (const Case c : {Case{Cmp::GreaterEqual, false, true, true}, Case{Cmp::Greater, false, false, true},
                         Case{Cmp::Less, true, false, false}}) {
        device->clear(clearFlags::Target, 0xFF000000, 1, 0);
        device->setRenderState(RS::AlphaFunc, static_cast<uint32_t>(c.func));
        // Three strips with alpha 127, 128 and 129 in the top byte, read back below at columns 10,
        // 30 and 50.
        drawScreenQuad(0, 0, 20, 64, 0, 0x7FFFFFFF);
        drawScreenQuad(20, 0, 40, 64, 0, 0x80FFFFFF);
        drawScreenQuad(40, 0, 64, 64, 0, 0x81FFFFFF);
        EXPECT_EQ(pixel(10, 32)[0], c.below ? 255 : 0) << static_cast<int>(c.func);
        EXPECT_EQ(pixel(30, 32)[0], c.at ? 255 : 0) << static_cast<int>(c.func);
        EXPECT_EQ(pixel(50, 32)[0], c.above ? 255 : 0) << static_cast<int>(c.func);
    }
}

TEST_F(GLPipelineTest, ScissorAndColourWriteMaskLimitWhatIsWritten)
{
    device->setRenderState(RS::ScissorTestEnable, 1);
    // The rectangle is given by its edges, left, top, right and bottom, so (8, 8) lies outside and
    // keeps the black background.
    device->setScissorRect({16, 16, 48, 48});
    // Green is left out of the mask, so white arrives as magenta and green keeps the background's
    // 0.
    device->setRenderState(RS::ColorWriteEnable, colorWrite::Red | colorWrite::Blue);
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    EXPECT_RGBA_NEAR(pixel(8, 8), (Rgba{0, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{255, 0, 255, 255}), 0);
}

TEST_F(GLPipelineTest, StencilMarksAnAreaThatLaterDrawsTestAgainst)
{
    device->setRenderState(RS::StencilEnable, 1);
    // The first pass marks the left half: the test passes everywhere, and Replace stores the
    // reference value 1.
    device->setRenderState(RS::StencilFunc, static_cast<uint32_t>(Cmp::Always));
    device->setRenderState(RS::StencilPass, static_cast<uint32_t>(StencilOp::Replace));
    device->setRenderState(RS::StencilRef, 1);
    // With colour writes off the marking quad changes the stencil without leaving white pixels on
    // the screen.
    device->setRenderState(RS::ColorWriteEnable, 0);
    drawScreenQuad(0, 0, 32, 64, 0, 0xFFFFFFFF);
    device->setRenderState(RS::ColorWriteEnable, colorWrite::All);
    // The second pass keeps the reference of 1 and draws where the stored value equals it. Keep
    // leaves the marks as they are, so green appears on the left half and the unmarked right half
    // stays black.
    device->setRenderState(RS::StencilFunc, static_cast<uint32_t>(Cmp::Equal));
    device->setRenderState(RS::StencilPass, static_cast<uint32_t>(StencilOp::Keep));
    drawScreenQuad(0, 0, 64, 64, 0, 0xFF00FF00);
    EXPECT_RGBA_NEAR(pixel(16, 32), (Rgba{0, 255, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(48, 32), (Rgba{0, 0, 0, 255}), 0);
}

}  // namespace
}  // namespace QEL::gpu::test
