// Textures, render targets and the back buffer of the OpenGL device: what is locked in is
// what draws sample, and what is drawn is what copies and locks read.
#include "tests/platform/gpu/GLTestDevice.h"

#include "platform/gpu/FormatInfo.h"
#include "platform/gpu/opengl/GLApi.h"
#include "platform/gpu/opengl/GLBuffers.h"

#include <array>
#include <cstring>
#include <vector>

namespace QEL::gpu::test {
namespace {

using TSS = TextureStageState;

// The fixture supports one round trip that the tests repeat: a resource is filled by a lock, a
// draw or a copy, set on texture stage 0, stretched over the 64 x 64 back buffer, and judged by
// single pixels of the result. When drawing went into a texture, the back buffer must be made the
// target again before that texture is sampled. The helpers leave their state set on the device, so
// a test calls them once and draws as often as it needs.
class GLResourceTest : public GLDeviceTest {
protected:
    // Names the texture as first argument for both colour and alpha and leaves the stage's
    // operations as they are. The quads that follow are white, so a stage that multiplies by the
    // diffuse colour still yields the texel itself.
    void sampleStageZero()
    {
        device->setTextureStageState(0, TSS::ColorArg1, textureArg::Texture);
        device->setTextureStageState(0, TSS::AlphaArg1, textureArg::Texture);
    }

    // Draws a full-screen quad with three-component coordinates (for cube and volume lookups).
    void drawWithCoordinates(float s, float t, float r)
    {
        // The member order is the vertex layout: four floats of position fill bytes 0 to 15 and
        // the coordinates follow at 16, as the declaration below says. A change here needs the
        // same change in those offsets.
        struct Vertex {
            float x, y, z, rhw;
            float s, t, r;
        };
        // PositionT marks positions already in pixels, so no transform applies and the corners can
        // be given as 0 and 64.
        const VertexElement elements[] = {{0, 0, DeclType::Float4, DeclMethod::Default, DeclUsage::PositionT, 0},
                                          {0, 16, DeclType::Float3, DeclMethod::Default, DeclUsage::TexCoord, 0},
                                          declEnd()};
        std::unique_ptr<VertexDeclaration> declaration;
        ASSERT_EQ(device->createVertexDeclaration(elements, declaration), Result::Ok);
        // All four corners carry the same coordinates, so interpolation changes nothing and the
        // whole screen shows a single lookup. Any pixel can then stand for the result.
        const Vertex a{0, 0, 0, 1, s, t, r}, b{64, 0, 0, 1, s, t, r}, c{64, 64, 0, 1, s, t, r}, d{0, 64, 0, 1, s, t, r};
        // Two triangles, a b c and a c d, share the diagonal from top left to bottom right.
        const Vertex vertices[] = {a, b, c, a, c, d};
        drawVertices(vertices, sizeof vertices, sizeof(Vertex), declaration.get(), 2);
    }

    // Makes a render-target texture of the given size the device's target; `backBuffer`
    // is where drawing goes back to.
    void drawIntoNewTexture(uint32_t width, uint32_t height, std::unique_ptr<Texture>& target, Surface*& backBuffer)
    {
        // A failed assertion here leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(device->createTexture(width, height, 1, usage::RenderTarget, Format::A8R8G8B8, Pool::Default, target),
                  Result::Ok);
        Surface* surface = nullptr;
        // The surface is a plain pointer to level 0 of the texture; the caller's `target` has to
        // stay alive for as long as it is drawn into.
        ASSERT_EQ(target->getSurfaceLevel(0, surface), Result::Ok);
        ASSERT_EQ(device->getBackBuffer(backBuffer), Result::Ok);
        ASSERT_EQ(device->setRenderTarget(0, surface), Result::Ok);
    }
};

// Colours that differ between top and bottom make the row order visible: GL counts rows from the
// bottom, Direct3D from the top, and a mix-up on either the drawing or the sampling side would
// swap red and green.
TEST_F(GLResourceTest, RenderToTextureThenSampleIt)
{
    std::unique_ptr<Texture> target;
    Surface* backBuffer = nullptr;
    ASSERT_NO_FATAL_FAILURE(drawIntoNewTexture(32, 32, target, backBuffer));
    ASSERT_EQ(device->clear(clearFlags::Target, 0xFF00FF00, 1, 0), Result::Ok);
    drawScreenQuad(0, 0, 32, 16, 0, 0xFFFF0000);  // top half red in the texture
    // The texture must stop being the target before it is sampled; GL leaves reading from an
    // attached texture undefined.
    ASSERT_EQ(device->setRenderTarget(0, backBuffer), Result::Ok);

    device->setTexture(0, target.get());
    sampleStageZero();
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    // The 32 x 32 texture is doubled on screen, so row 8 shows texture row 4, in the red half, and
    // row 56 shows row 28, in the green.
    EXPECT_RGBA_NEAR(pixel(32, 8), (Rgba{255, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(32, 56), (Rgba{0, 255, 0, 255}), 0);
}

// Depth tests in a target smaller than the back buffer; on ES the depth buffer behind it is
// the target's own size, since WebGL refuses a framebuffer whose attachments differ in size.
TEST_F(GLResourceTest, ASmallerTargetDrawsWithADepthBufferItCanUse)
{
    std::unique_ptr<Texture> target;
    Surface* backBuffer = nullptr;
    ASSERT_NO_FATAL_FAILURE(drawIntoNewTexture(32, 16, target, backBuffer));
    // Depth is cleared to 1, the farthest value, so the first quad passes wherever it is drawn.
    ASSERT_EQ(device->clear(clearFlags::Target | clearFlags::ZBuffer, 0xFF000000, 1, 0), Result::Ok);
    device->setRenderState(RenderState::ZEnable, 1);
    device->setRenderState(RenderState::ZFunc, static_cast<uint32_t>(Cmp::LessEqual));
    // The near quad comes first so that the depth test has something to reject: on the left 0.6
    // fails against the stored 0.3, on the right it passes against the cleared 1. Without a
    // working depth buffer the green quad would cover everything.
    drawScreenQuad(0, 0, 16, 16, 0.3f, 0xFFFF0000);  // near, left half
    drawScreenQuad(0, 0, 32, 16, 0.6f, 0xFF00FF00);  // far, all of it
    // GL is asked directly about the framebuffer the last draw left bound, so this has to come
    // before the target is changed back.
    GLint renderbuffer = 0, depthWidth = 0, depthHeight = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &renderbuffer);
    // Zero would mean that no depth buffer is attached at all.
    ASSERT_NE(renderbuffer, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &depthWidth);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &depthHeight);
    // Desktop GL accepts attachments of different sizes, so the exact size is required only on ES.
    if (device->glslDialect() == GlslDialect::Es300) {
        EXPECT_EQ((std::array<GLint, 2>{depthWidth, depthHeight}), (std::array<GLint, 2>{32, 16}));
    }
    ASSERT_EQ(device->setRenderTarget(0, backBuffer), Result::Ok);

    // The depth test is switched off so that the back buffer's own depth cannot affect the quad
    // that shows the texture.
    device->setRenderState(RenderState::ZEnable, 0);
    device->setTexture(0, target.get());
    sampleStageZero();
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    // The 32 texels of width are doubled, so column 16 shows texel 8, under the near quad, and
    // column 48 shows texel 24, where only the far one was drawn.
    EXPECT_RGBA_NEAR(pixel(16, 32), (Rgba{255, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(48, 32), (Rgba{0, 255, 0, 255}), 0);
}

// What is cleared or drawn into channels a target's format lacks never shows: they sample
// as Direct3D fills them (colour 1, alpha 1).
struct TargetCase {
    Format format;
    // In ARGB order: 0x40804020 is alpha 64, red 128, green 64, blue 32. Its alpha is far from
    // 255, so a stored alpha would be noticed.
    Color drawn;
    Rgba drawnSample, clearedSample;  // alpha last; the clear is 0
};

TEST_F(GLResourceTest, ChannelsATargetLacksSampleAsOne)
{
    // X8R8G8B8 keeps the three colours but must read alpha as 255, whether 64 was drawn or 0
    // cleared. R16F keeps red alone, so green, blue and alpha read 255 even in the cleared half.
    const TargetCase cases[] = {
        {Format::X8R8G8B8, 0x40804020, {128, 64, 32, 255}, {0, 0, 0, 255}},
        {Format::R16F, 0x40804020, {128, 255, 255, 255}, {0, 255, 255, 255}},
    };
    Surface* backBuffer = nullptr;
    ASSERT_EQ(device->getBackBuffer(backBuffer), Result::Ok);
    for (const TargetCase& test : cases) {
        SCOPED_TRACE("format " + std::to_string(static_cast<int>(test.format)));
        std::unique_ptr<Texture> target;
        ASSERT_EQ(device->createTexture(32, 32, 1, usage::RenderTarget, test.format, Pool::Default, target),
                  Result::Ok);
        Surface* surface = nullptr;
        ASSERT_EQ(target->getSurfaceLevel(0, surface), Result::Ok);
        ASSERT_EQ(device->setRenderTarget(0, surface), Result::Ok);
        // Zero in every channel, alpha included, is the opposite of the 1 that missing channels
        // must read as.
        ASSERT_EQ(device->clear(clearFlags::Target, 0x00000000, 1, 0), Result::Ok);
        drawScreenQuad(0, 0, 32, 16, 0, test.drawn);  // the top half drawn, the rest cleared
        ASSERT_EQ(device->setRenderTarget(0, backBuffer), Result::Ok);

        device->setTexture(0, target.get());
        device->setTextureStageState(0, TSS::ColorArg1, textureArg::Texture);
        drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
        // Both pixels are fetched before the second draw overwrites them.
        const Rgba drawn = pixel(32, 8), cleared = pixel(32, 56);
        // AlphaReplicate copies the sampled alpha into red, green and blue, which makes it
        // readable from the back buffer's colour.
        device->setTextureStageState(0, TSS::ColorArg1, textureArg::Texture | textureArg::AlphaReplicate);
        drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
        // The first three values come from the colour pass; the red of the alpha pass serves as
        // the fourth.
        EXPECT_RGBA_NEAR((Rgba{drawn[0], drawn[1], drawn[2], pixel(32, 8)[0]}), test.drawnSample, 1);
        EXPECT_RGBA_NEAR((Rgba{cleared[0], cleared[1], cleared[2], pixel(32, 56)[0]}), test.clearedSample, 1);
    }
}

TEST_F(GLResourceTest, StretchRectCopiesTheBackBufferIntoATexture)
{
    drawScreenQuad(0, 0, 32, 64, 0, 0xFF0000FF);  // left half blue, right half black
    std::unique_ptr<Texture> target;
    ASSERT_EQ(device->createTexture(16, 16, 1, usage::RenderTarget, Format::X8R8G8B8, Pool::Default, target),
              Result::Ok);
    Surface* surface = nullptr;
    Surface* backBuffer = nullptr;
    target->getSurfaceLevel(0, surface);
    device->getBackBuffer(backBuffer);
    // Null rectangles stand for the whole surfaces, so 64 x 64 shrinks to 16 x 16. Each texel
    // covers 4 pixels and the edge at column 32 falls between texels 7 and 8, which keeps linear
    // filtering from mixing blue into black at the places tested.
    ASSERT_EQ(device->stretchRect(backBuffer, nullptr, surface, nullptr, TextureFilter::Linear), Result::Ok);

    // Wipes the source picture, so that blue found later can only have come through the copy.
    device->clear(clearFlags::Target, 0xFF000000, 1, 0);
    device->setTexture(0, target.get());
    sampleStageZero();
    // Mirrored left to right: the copy's blue half lands on the right.
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF, 0, 1, 0, 0, 1);
    // With the coordinate running from 1 to 0, column 8 reads about 0.87, texel 13 in the black
    // half, and column 56 about 0.12, texel 1 in the blue half.
    EXPECT_RGBA_NEAR(pixel(8, 32), (Rgba{0, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(56, 32), (Rgba{0, 0, 255, 255}), 0);

    // One column past the 64 wide back buffer: the copy is refused, not clipped.
    const Rect outside{0, 0, 65, 64};
    EXPECT_EQ(device->stretchRect(backBuffer, &outside, surface, nullptr, TextureFilter::Linear), Result::InvalidCall);
}

TEST_F(GLResourceTest, EachTextureKindSamplesWhatWasLockedIntoIt)
{
    // Set once for both kinds: the stage is given a cube first and a volume after it, and has to
    // sample each as what it is.
    sampleStageZero();
    // A cube whose faces are told apart by colour: the +x direction reads face 0.
    std::unique_ptr<CubeTexture> cube;
    ASSERT_EQ(device->createCubeTexture(4, 1, 0, Format::A8R8G8B8, Pool::Managed, cube), Result::Ok);
    // Indexed by face in Direct3D's order: +x, -x, +y, -y, +z, -z.
    const Color faceColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    for (uint32_t face = 0; face < 6; ++face) {
        LockedRect locked;
        ASSERT_EQ(cube->lockRect(static_cast<CubeFace>(face), 0, locked, nullptr, 0), Result::Ok);
        // Rows are stepped by the lock's pitch, which need not equal the 16 bytes that four texels
        // take.
        for (uint32_t row = 0; row < 4; ++row)
            for (uint32_t x = 0; x < 4; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.bits) + std::size_t{row} * locked.pitch + std::size_t{x} * 4,
                            &faceColours[face], 4);
        ASSERT_EQ(cube->unlockRect(static_cast<CubeFace>(face), 0), Result::Ok);
    }
    device->setTexture(0, cube.get());
    // The coordinate of largest magnitude picks the face: here x = 1 gives face 0, red. Below, z =
    // -1 gives the last face, 5, magenta. Each face has one colour, so the position within it does
    // not matter.
    drawWithCoordinates(1, 0.1f, 0.1f);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{255, 0, 0, 255}), 0);
    drawWithCoordinates(0.1f, 0.1f, -1);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{255, 0, 255, 255}), 0);

    // A 2x2x2 volume: slice 0 white, slice 1 blue; w = 0.75 is inside slice 1.
    std::unique_ptr<VolumeTexture> volume;
    ASSERT_EQ(device->createVolumeTexture(2, 2, 2, 1, 0, Format::X8R8G8B8, Pool::Managed, volume), Result::Ok);
    LockedBox box;
    ASSERT_EQ(volume->lockBox(0, box, nullptr, 0), Result::Ok);
    // A texel is found by slice, row and column: texel 3 of slice 1 lies at slicePitch + rowPitch
    // + 4.
    for (uint32_t slice = 0; slice < 2; ++slice)
        for (uint32_t texel = 0; texel < 4; ++texel) {
            const Color colour = slice == 0 ? 0xFFFFFFFF : 0xFF0000FF;
            std::memcpy(static_cast<uint8_t*>(box.bits) + std::size_t{slice} * box.slicePitch +
                            std::size_t{texel / 2} * box.rowPitch + std::size_t{texel % 2} * 4,
                        &colour, 4);
        }
    ASSERT_EQ(volume->unlockBox(0), Result::Ok);
    device->setTexture(0, volume.get());
    // Depth 0.75 is the centre of slice 1, which spans 0.5 to 1, so filtering along the depth
    // would not bring in any white.
    drawWithCoordinates(0.5f, 0.5f, 0.75f);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{0, 0, 255, 255}), 0);
}

// One texel of each format, in Direct3D's layout, and what sampling it reads (a channel
// the format lacks reads as Direct3D fills it: colour 0 or 1 as listed, alpha 1).
struct FormatCase {
    Format format;
    uint32_t texel;  // its bytes, little-endian
    // Red, green, blue, alpha, each widened to 0 to 255.
    Rgba expected;
};

TEST_F(GLResourceTest, EveryTextureFormatSamplesAsDirect3DReadsIt)
{
    // Narrow channels are scaled to the full range, not just shifted: green 32 of 63 gives 129.5,
    // listed as 130, and a four-bit 4 gives 4 * 17 = 68. The comparison's tolerance of 1 absorbs
    // the rounding.
    const FormatCase cases[] = {
        {Format::A8R8G8B8, 0x80FF4020, {255, 64, 32, 128}},
        {Format::X8R8G8B8, 0x00FF4020, {255, 64, 32, 255}},
        {Format::R5G6B5, 0xFC00, {255, 130, 0, 255}},    // r 31, g 32, b 0
        {Format::X1R5G5B5, 0x7C1F, {255, 0, 255, 255}},  // alpha bit clear, yet opaque
        {Format::A1R5G5B5, 0x03E0, {0, 255, 0, 0}},      // g 31, alpha 0
        {Format::A4R4G4B4, 0x8F42, {255, 68, 34, 136}},  // a 8, r 15, g 4, b 2
        {Format::A8, 0x80, {0, 0, 0, 128}},
        {Format::L8, 0x40, {64, 64, 64, 255}},
        {Format::R16F, 0x3800, {128, 255, 255, 255}},     // 0.5
        {Format::R32F, 0x3E800000, {64, 255, 255, 255}},  // 0.25
    };
    for (const FormatCase& test : cases) {
        std::unique_ptr<Texture> texture;
        // With a single texel any coordinate finds it, so the whole quad shows its value.
        ASSERT_EQ(device->createTexture(1, 1, 1, 0, test.format, Pool::Managed, texture), Result::Ok);
        LockedRect locked;
        ASSERT_EQ(texture->lockRect(0, locked, nullptr, 0), Result::Ok);
        // Copies just the bytes the format uses, 1, 2 or 4, from the low end of the value. That
        // takes a little-endian host: 0xFC00 arrives as 00 FC.
        std::memcpy(locked.bits, &test.texel, formatInfo(test.format).blockBytes);
        ASSERT_EQ(texture->unlockRect(0), Result::Ok);
        device->setTexture(0, texture.get());
        // The back buffer keeps no alpha: it is read as the colour of a second draw.
        device->setTextureStageState(0, TSS::ColorArg1, textureArg::Texture);
        drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
        // Kept before the alpha pass draws over it.
        const Rgba colour = pixel(32, 32);
        device->setTextureStageState(0, TSS::ColorArg1, textureArg::Texture | textureArg::AlphaReplicate);
        drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
        const Rgba read{colour[0], colour[1], colour[2], pixel(32, 32)[0]};
        SCOPED_TRACE("format " + std::to_string(static_cast<int>(test.format)));
        EXPECT_RGBA_NEAR(read, test.expected, 1);
    }
}

TEST_F(GLResourceTest, PartialLocksUpdateOnlyTheirArea)
{
    auto texture = solidTexture(std::vector<Color>(16, 0xFF000000), 4, 4);
    // Right and bottom are exclusive: texels 2 and 3 in both directions.
    const Rect corner{2, 2, 4, 4};  // bottom right quarter
    LockedRect locked;
    // The returned pointer is the first texel of the locked area, not of the texture, which is why
    // the loops count from 0. The pitch still comes from the lock, not from the area's width.
    ASSERT_EQ(texture->lockRect(0, locked, &corner, 0), Result::Ok);
    for (uint32_t row = 0; row < 2; ++row)
        for (uint32_t x = 0; x < 2; ++x) {
            const Color white = 0xFFFFFFFF;
            std::memcpy(static_cast<uint8_t*>(locked.bits) + std::size_t{row} * locked.pitch + std::size_t{x} * 4,
                        &white, 4);
        }
    ASSERT_EQ(texture->unlockRect(0), Result::Ok);
    device->setTexture(0, texture.get());
    sampleStageZero();
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    // Each texel covers 16 pixels, so 8 lies in texel 0 and 56 in texel 3. The top right corner
    // tells a wrong row apart from a right one: an upload placed in the upper rows would turn it
    // white.
    EXPECT_RGBA_NEAR(pixel(8, 8), (Rgba{0, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(56, 8), (Rgba{0, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(56, 56), (Rgba{255, 255, 255, 255}), 0);
}

TEST_F(GLResourceTest, BlockCompressedTexturesDecodeOnSampling)
{
    // One DXT1 block: both end colours pure red (0xF800), every index 0.
    std::unique_ptr<Texture> texture;
    // 4 x 4 texels are exactly one block, so the level holds the 8 bytes copied below and nothing
    // more.
    ASSERT_EQ(device->createTexture(4, 4, 1, 0, Format::DXT1, Pool::Managed, texture), Result::Ok);
    LockedRect locked;
    ASSERT_EQ(texture->lockRect(0, locked, nullptr, 0), Result::Ok);
    // Two little-endian 16-bit colours, then 32 bits of indices, two per texel. Index 0 names the
    // first colour, whose red of 31 widens to 255.
    const uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    std::memcpy(locked.bits, block, sizeof block);
    ASSERT_EQ(texture->unlockRect(0), Result::Ok);
    device->setTexture(0, texture.get());
    sampleStageZero();
    drawScreenQuad(0, 0, 64, 64, 0, 0xFFFFFFFF);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{255, 0, 0, 255}), 0);
}

TEST_F(GLResourceTest, BackBufferLocksReadAndWritePixels)
{
    // Three different channel values, so that swapped bytes show up in the lock.
    device->clear(clearFlags::Target, 0xFF102030, 1, 0);
    Surface* backBuffer = nullptr;
    ASSERT_EQ(device->getBackBuffer(backBuffer), Result::Ok);
    LockedRect locked;
    // A lock without flags has to fetch what GL has just cleared, not only hand out memory to
    // write to.
    ASSERT_EQ(backBuffer->lockRect(locked, nullptr, 0), Result::Ok);
    uint8_t* topLeft = static_cast<uint8_t*>(locked.bits);
    EXPECT_EQ(topLeft[0], 0x30);  // bytes B, G, R
    EXPECT_EQ(topLeft[1], 0x20);
    EXPECT_EQ(topLeft[2], 0x10);
    const Color white = 0xFFFFFFFF;
    // Row 3 from the top, column 5.
    std::memcpy(topLeft + std::ptrdiff_t{3} * locked.pitch + std::ptrdiff_t{5} * 4, &white, 4);
    ASSERT_EQ(backBuffer->unlockRect(), Result::Ok);
    // The written pixel proves that rows count from the top in the lock as in the reading, and its
    // untouched neighbour that writing the picture back keeps the rest.
    EXPECT_RGBA_NEAR(pixel(5, 3), (Rgba{255, 255, 255, 255}), 0);
    EXPECT_RGBA_NEAR(pixel(6, 3), (Rgba{0x10, 0x20, 0x30, 255}), 0);
}

TEST_F(GLResourceTest, ResetResizesTheBackBufferAndKeepsResources)
{
    // Made before the reset and sampled after it, to show that its contents last.
    auto texture = solidTexture({0xFF00FF00}, 1, 1);
    Surface* before = nullptr;
    device->getBackBuffer(before);
    PresentParameters parameters;
    parameters.backBufferWidth = 32;
    parameters.backBufferHeight = 16;
    parameters.backBufferFormat = Format::X8R8G8B8;
    parameters.windowed = true;
    parameters.enableAutoDepthStencil = true;
    parameters.autoDepthStencilFormat = Format::D24S8;
    ASSERT_EQ(device->reset(parameters), Result::Ok);
    Surface* after = nullptr;
    device->getBackBuffer(after);
    // The surface object stays the same and only its description changes, so a pointer taken
    // before the reset still names the back buffer.
    EXPECT_EQ(before, after);
    EXPECT_EQ(after->desc().width, 32u);
    device->setTexture(0, texture.get());
    sampleStageZero();
    drawScreenQuad(0, 0, 32, 16, 0, 0xFFFFFFFF);
    const std::vector<uint8_t> image = device->readBackBuffer(PixelOrder::RGBA);
    // The picture comes back without padding: 32 * 16 pixels of 4 bytes.
    ASSERT_EQ(image.size(), 32u * 16 * 4);
    // The green byte of column 16, row 8: (8 * 32 + 16) * 4 + 1 = 1089.
    EXPECT_EQ(image[(8 * 32 + 16) * 4 + 1], 255);
    EXPECT_EQ(device->present(), Result::Ok);
}

// Static buffers keep no copy beside GL's, dynamic ones do; a lock of either sees what the
// buffer holds: zeros when new, and every byte written before, in or out of the range.
TEST_F(GLResourceTest, BufferLocksSeeWhatTheBufferHolds)
{
    for (const uint32_t bufferUsage : {usage::WriteOnly, usage::Dynamic | usage::WriteOnly}) {
        SCOPED_TRACE(bufferUsage);
        std::unique_ptr<VertexBuffer> buffer;
        ASSERT_EQ(device->createVertexBuffer(16, bufferUsage, Pool::Default, buffer), Result::Ok);
        void* data = nullptr;
        // Offset 0 with size 0 locks the whole buffer, so all 16 bytes can be compared.
        ASSERT_EQ(buffer->lock(0, 0, data, lock::ReadOnly), Result::Ok);
        EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 16),
                  std::vector<uint8_t>(16, 0));
        ASSERT_EQ(buffer->unlock(), Result::Ok);

        // Each byte gets its own offset as its value, so later locks reveal which bytes they see.
        ASSERT_EQ(buffer->lock(0, 0, data, 0), Result::Ok);
        for (uint8_t i = 0; i < 16; ++i)
            static_cast<uint8_t*>(data)[i] = i;
        ASSERT_EQ(buffer->unlock(), Result::Ok);
        // The pointer starts at the locked range, so index 0 is byte 4 of the buffer. Without the
        // discard flag the old contents have to be there.
        ASSERT_EQ(buffer->lock(4, 4, data, 0), Result::Ok);
        EXPECT_EQ(static_cast<uint8_t*>(data)[0], 4) << "the range as it was";
        std::memset(data, 0xAB, 4);
        ASSERT_EQ(buffer->unlock(), Result::Ok);

        // Bytes 2 to 9 straddle the range just rewritten: 2 and 3 before it, 4 to 7 as 0xAB, 8 and
        // 9 after it.
        ASSERT_EQ(buffer->lock(2, 8, data, lock::ReadOnly), Result::Ok);
        const std::vector<uint8_t> expected{2, 3, 0xAB, 0xAB, 0xAB, 0xAB, 8, 9};
        EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 8), expected);
        ASSERT_EQ(buffer->unlock(), Result::Ok);
        // Every lock above was matched by its unlock, so one more has nothing to end and is
        // refused.
        EXPECT_EQ(buffer->unlock(), Result::InvalidCall);
    }
}

// WebGL refuses indices from a buffer that was ever bound to another target, and the
// element binding belongs to the vertex array: filling and reading another index buffer
// must leave the one set for drawing in place.
TEST_F(GLResourceTest, IndexBuffersTravelOnlyThroughTheElementBinding)
{
    const std::array<ScreenVertex, 4> corners{
        ScreenVertex{0, 0, 0, 1, 0xFFFF0000, 0, 0, 0}, ScreenVertex{64, 0, 0, 1, 0xFFFF0000, 0, 0, 0},
        ScreenVertex{64, 64, 0, 1, 0xFFFF0000, 0, 0, 0}, ScreenVertex{0, 64, 0, 1, 0xFFFF0000, 0, 0, 0}};
    void* data = nullptr;
    ASSERT_EQ(vertexBuffer->lock(0, sizeof corners, data, lock::Discard), Result::Ok);
    std::memcpy(data, corners.data(), sizeof corners);
    ASSERT_EQ(vertexBuffer->unlock(), Result::Ok);
    // Uses EXPECT because ASSERT returns without a value, which a lambda that returns the buffer
    // cannot do. The pointer `data` is borrowed from the test, so no other lock may still be using
    // it.
    const auto filledIndices = [&](const std::array<uint16_t, 6>& values) {
        std::unique_ptr<IndexBuffer> buffer;
        EXPECT_EQ(device->createIndexBuffer(sizeof values, usage::WriteOnly, Format::Index16, Pool::Managed, buffer),
                  Result::Ok);
        EXPECT_EQ(buffer->lock(0, 0, data, 0), Result::Ok);
        std::memcpy(data, values.data(), sizeof values);
        EXPECT_EQ(buffer->unlock(), Result::Ok);
        return buffer;
    };
    const std::array<uint16_t, 6> quad{0, 1, 2, 0, 2, 3};
    const std::unique_ptr<IndexBuffer> drawn = filledIndices(quad);
    device->setVertexDeclaration(screenDeclaration.get());
    device->setStreamSource(0, vertexBuffer.get(), 0, sizeof(ScreenVertex));
    device->setIndices(drawn.get());
    ASSERT_EQ(device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), Result::Ok);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{255, 0, 0, 255}), 0);

    // Reads the buffer back while it is set for drawing, the case in which a careless binding
    // would disturb the vertex array.
    ASSERT_EQ(drawn->lock(0, 0, data, lock::ReadOnly), Result::Ok);
    EXPECT_EQ(std::memcmp(data, quad.data(), sizeof quad), 0);
    ASSERT_EQ(drawn->unlock(), Result::Ok);
    // Six equal indices make triangles without area: if this buffer were drawn by mistake, nothing
    // would appear and the centre would stay black.
    const std::unique_ptr<IndexBuffer> other = filledIndices({0, 0, 0, 0, 0, 0});
    const GLuint otherName = static_cast<gl::GLIndexBuffer*>(other.get())->name();
    // These bindings are looked up after the buffer was created and filled, so they reveal one
    // left bound there. An empty binding reads 0, which is no buffer's name, and passes.
    for (const GLenum binding : {GL_ARRAY_BUFFER_BINDING, GL_COPY_READ_BUFFER_BINDING, GL_COPY_WRITE_BUFFER_BINDING}) {
        GLint bound = 0;
        glGetIntegerv(binding, &bound);
        EXPECT_NE(static_cast<GLuint>(bound), otherName) << "binding 0x" << std::hex << binding;
    }
    // Removes the first draw's red, which would otherwise make the last check pass without any
    // drawing.
    device->clear(clearFlags::Target, 0xFF000000, 1, 0);
    // The indices are deliberately not set again: the draw has to find `drawn` still in place
    // after the other buffer was filled.
    ASSERT_EQ(device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), Result::Ok);
    EXPECT_RGBA_NEAR(pixel(32, 32), (Rgba{255, 0, 0, 255}), 0);
}

}  // namespace
}  // namespace QEL::gpu::test
