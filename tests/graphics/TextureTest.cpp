/*
 * Checks pixel storage, from the bits of one pixel up to whole mip chains. Surface and Volume hold
 * raw pixels, convert them from and to Vector4 colours, and average themselves into a smaller
 * copy. The textures keep one of these per level: create sets up level zero, and finish derives
 * the smaller levels from it and uploads, so pixels must be written before finish. Packing and
 * averaging drop fractions instead of rounding, which is why 127 / 255 is so often expected where
 * 0.5 was written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/Surface.h"
#include "graphics/Volume.h"
#include "tests/graphics/ExpectException.h"
#include "tests/graphics/RecordingDevice.h"

namespace QEL::test {
namespace {

// Copies only the bytes one pixel has into a zeroed word, so narrow formats compare with clear
// upper bits. The expected words assume a little-endian machine, and a pixel may have at most 8
// bytes.
uint64_t storedWord(const Surface& surface)
{
    uint64_t word = 0;
    std::memcpy(&word, surface.pixels(), static_cast<size_t>(surface.bytesPerPixel()));
    return word;
}

// Compares channel by channel within a tolerance, since stored steps such as 1 / 31 have no exact
// float.
void expectColour(const Vector4& actual, const Vector4& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

TEST(PixelFormatTest, WritePixelPacksAndClampsEachFormat)
{
    struct Case {
        PixelFormat format;
        Vector4 colour;
        uint64_t word;
    };
    // For {1, 0.5, 0, 0.2} the bytes are 255, 127, 0 and 51, or FF 7F 00 33, and a format without
    // alpha stores FF in its place. R5G6B5 takes 31, 31 and 0, the green being 0.5 * 63 = 31.5 cut
    // to 31, which gives F800 + 03E0 = FBE0. In the half-float formats red is in the lowest 16
    // bits, and 1 is 3C00.
    const Case cases[] = {
        {PixelFormat::X8R8G8B8, {1, 0.5f, 0, 0.2f}, 0xFFFF7F00},
        {PixelFormat::A8R8G8B8, {1, 0.5f, 0, 0.2f}, 0x33FF7F00},
        {PixelFormat::R5G6B5, {1, 0.5f, 0, 0.2f}, 0xFBE0},
        // Out-of-range channels saturate instead of spilling into their neighbours.
        {PixelFormat::A8R8G8B8, {1.5f, -0.2f, 0.5f, 2}, 0xFFFF007F},
        {PixelFormat::X8R8G8B8, {2, 2, -1, 0}, 0xFFFFFF00},
        {PixelFormat::R5G6B5, {1.5f, -0.2f, 0.5f, 1}, 0xF80F},
        {PixelFormat::R16F, {1, 7, 7, 7}, 0x3C00},
        {PixelFormat::A16B16G16R16F, {1, 2, -2, 0.5f}, 0xC0004000'3C003800},
    };
    for (const Case& c : cases) {
        Surface surface;
        surface.setup(c.format, 1, 1);
        surface.writePixel(c.colour, 0, 0);
        EXPECT_EQ(storedWord(surface), c.word) << "format " << static_cast<int>(c.format);
    }
}

TEST(PixelFormatTest, ReadPixelConvertsEachFormat)
{
    struct Case {
        PixelFormat format;
        uint64_t word;
        Vector4 colour;
    };
    // The word 0x8010 holds red 16, green 0 and blue 16, and the 5-bit channels divide by 31.
    // Formats without alpha read as 1 even if the unused byte is zero, and R16F gives zero for
    // green and blue.
    const Case cases[] = {
        {PixelFormat::R5G6B5, 0xFFFF, {1, 1, 1, 1}},
        {PixelFormat::R5G6B5, 0x8010, {16 / 31.0f, 0, 16 / 31.0f, 1}},
        {PixelFormat::X8R8G8B8, 0x00FF0033, {1, 0, 0.2f, 1}},
        {PixelFormat::A8R8G8B8, 0x33FF7F00, {1, 127 / 255.0f, 0, 0.2f}},
        {PixelFormat::R16F, 0x3800, {0.5f, 0, 0, 1}},
        {PixelFormat::A16B16G16R16F, 0xC0004000'3C003800, {1, 2, -2, 0.5f}},
    };
    for (const Case& c : cases) {
        Surface surface;
        surface.setup(c.format, 1, 1);
        // Writes the bits directly, so that reading is tested without help from writePixel.
        std::memcpy(surface.pixels(), &c.word, static_cast<size_t>(surface.bytesPerPixel()));
        expectColour(surface.readPixel(0, 0), c.colour);
    }
}

TEST(PixelFormatTest, CompressedAndUnknownFormatsHaveNoPixels)
{
    // These numbers have no plain pixel layout. Setup must leave the surface without memory,
    // writing must do nothing, and reading must give opaque black.
    for (int format : {5, 6, 7, 8, -1}) {
        Surface surface;
        surface.setup(static_cast<PixelFormat>(format), 4, 4);
        EXPECT_EQ(surface.size(), 0);
        EXPECT_EQ(surface.pixels(), nullptr);
        surface.writePixel({1, 1, 1, 1}, 0, 0);
        expectColour(surface.readPixel(0, 0), {0, 0, 0, 1});
    }
}

TEST(SurfaceTest, SetupLaysOutTightRows)
{
    Surface surface;
    EXPECT_EQ(surface.format(), PixelFormat::X8R8G8B8);
    EXPECT_EQ(surface.pixels(), nullptr);
    surface.setup(PixelFormat::A16B16G16R16F, 3, 5);
    EXPECT_EQ(surface.bytesPerPixel(), 8);
    // Rows follow each other without padding: 3 pixels * 8 bytes = 24, and 5 rows make 120.
    EXPECT_EQ(surface.pitch(), 24);
    EXPECT_EQ(surface.size(), 120);
}

TEST(SurfaceTest, DownsampleAveragesTwoByTwoBlocks)
{
    Surface source, destination;
    source.setup(PixelFormat::A8R8G8B8, 4, 2);
    // Red changes along x and green along y, so mixing up the axes would give other averages. Blue
    // is the same everywhere and must survive unchanged.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            source.writePixel({x * 0.2f, y * 1.0f, 0.4f, 1}, x, y);
    source.downsampleTo(destination);
    ASSERT_EQ(destination.width(), 2);
    ASSERT_EQ(destination.height(), 1);
    // Channels average the stored bytes: red (0 + 51 + 0 + 51) / 4 and (102 + 153 + 102 + 153) / 4.
    expectColour(destination.readPixel(0, 0), {25 / 255.0f, 127 / 255.0f, 0.4f, 1});
    // Green averages (0 + 255 + 0 + 255) / 4 = 127.5 and is cut to 127, as is red.
    expectColour(destination.readPixel(1, 0), {127 / 255.0f, 127 / 255.0f, 0.4f, 1});
}

TEST(SurfaceTest, OneRowDownsamplesAlongItsLength)
{
    Surface source, destination;
    source.setup(PixelFormat::X8R8G8B8, 4, 1);
    // As bytes these are 0, 255, 51 and 153. With no second row the pairs average to 127 and 102,
    // and the height stays 1 rather than dropping to 0.
    const float reds[] = {0, 1, 0.2f, 0.6f};
    for (int x = 0; x < 4; ++x)
        source.writePixel({reds[x], 0, 0, 1}, x, 0);
    source.downsampleTo(destination);
    EXPECT_EQ(destination.height(), 1);
    EXPECT_NEAR(destination.readPixel(0, 0).x, 127 / 255.0f, 1e-6f);
    EXPECT_NEAR(destination.readPixel(1, 0).x, 102 / 255.0f, 1e-6f);
}

TEST(VolumeTest, FillVisitsXInnermostAndDownsampleAveragesEight)
{
    Volume volume;
    EXPECT_EQ(volume.format(), PixelFormat::A8R8G8B8);
    volume.setup(PixelFormat::X8R8G8B8, 2, 2, 2);
    std::vector<int> visits;
    volume.fill([&](const Volume&, int x, int y, int z) {
        // Numbers the voxels so that a loop with x innermost and z outermost produces 0 to 7 in
        // turn.
        visits.push_back(x + 2 * y + 4 * z);
        return Vector4{x * 1.0f, y * 1.0f, z * 0.5f, 1};
    });
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    expectColour(volume.readVoxel(1, 0, 1), {1, 0, 127 / 255.0f, 1});

    Volume smaller;
    volume.downsampleTo(smaller);
    EXPECT_EQ(smaller.width() * smaller.height() * smaller.depth(), 1);
    // Red is 255 in four of the eight voxels: 1020 / 8 = 127.5, cut to 127. Blue was already
    // stored as 127, so 508 / 8 = 63.5 is cut to 63.
    expectColour(smaller.readVoxel(0, 0, 0), {127 / 255.0f, 127 / 255.0f, 63 / 255.0f, 1});
}

TEST(VolumeTest, RejectsNonPowerOfTwoSizes)
{
    Volume volume;
    expectException([&] { volume.setup(PixelFormat::A8R8G8B8, 8, 6, 8); }, "QEL Graphics (Volume)", "Non Power of two",
                    "Trying to create a non power of two volume.");
    // The refused setup left no voxels, so fill has nothing to visit and the null callback is not
    // called.
    volume.fill(nullptr);
    EXPECT_EQ(volume.size(), 0);
}

class TextureTest : public DeviceTest {};

TEST_F(TextureTest, CreateChecksSizesAndRefusesASecondCreate)
{
    RecordingTexture2D texture(device.log);
    expectException([&] { texture.create(PixelFormat::A8R8G8B8, TextureUsage::Static, 300, 256, false); },
                    "QEL Graphics (Texture2D)", "Non Power of two", "Trying to create a non power of two surface.");
    // A refused create leaves the texture as new, which is why the next create is allowed.
    EXPECT_FALSE(texture.isCreated());
    // Zero passes the power-of-two check and gives an empty level. The texture still counts as
    // created, so the valid 4 by 4 request after it is refused.
    texture.create(PixelFormat::A8R8G8B8, TextureUsage::Static, 0, 16, false);
    EXPECT_EQ(texture.level(0).size(), 0);
    expectException([&] { texture.create(PixelFormat::A8R8G8B8, TextureUsage::Static, 4, 4, false); },
                    "QEL Graphics (Texture2D)", "Texture already created", "Cannot recreate a texture.");
}

TEST_F(TextureTest, FinishBuildsTheMipChainDownToOnePixel)
{
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> levels;
    };
    // Each side halves until it reaches 1 and then stays there while the other goes on, so 256 by
    // 64 ends with 4 by 1, 2 by 1 and 1 by 1.
    const Case cases[] = {
        {8, 8, {{8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {256, 64, {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}}},
        {1, 4, {{1, 4}, {1, 2}, {1, 1}}},
        {1, 1, {{1, 1}}},
    };
    for (const Case& c : cases) {
        RecordingTexture2D texture(device.log);
        texture.create(PixelFormat::R5G6B5, TextureUsage::Static, c.width, c.height, true);
        texture.finish();
        ASSERT_EQ(texture.levelCount(), static_cast<int>(c.levels.size()));
        for (int i = 0; i < texture.levelCount(); ++i) {
            EXPECT_EQ(std::pair(texture.level(i).width(), texture.level(i).height()), c.levels[i]);
            EXPECT_EQ(texture.level(i).format(), PixelFormat::R5G6B5);
        }
        // The chain is uploaded once as a whole, not once per level.
        EXPECT_EQ(texture.uploads, 1);
    }
}

TEST_F(TextureTest, FinishAgainRefreshesTheChainFromLevelZero)
{
    RecordingTexture2D texture(device.log);
    texture.create(PixelFormat::A8R8G8B8, TextureUsage::Static, 2, 2, true);
    texture.finish();
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            texture.level(0).writePixel({1, 0, 0, 1}, x, y);
    // The second call works out level 1 again from the new red pixels. The count stays at 2, so
    // the old level is reused or replaced and not joined by another.
    texture.finish();
    EXPECT_EQ(texture.levelCount(), 2);
    expectColour(texture.level(1).readPixel(0, 0), {1, 0, 0, 1});
    EXPECT_EQ(texture.uploads, 2);
}

TEST_F(TextureTest, WithoutMipmapsOrCreationFinishIsShort)
{
    RecordingTexture2D plain(device.log), uncreated(device.log);
    plain.create(PixelFormat::X8R8G8B8, TextureUsage::RenderTarget, 64, 64, false);
    plain.finish();
    // Finishing a texture that was never created does nothing, so no upload is counted.
    uncreated.finish();
    EXPECT_EQ(plain.levelCount(), 1);
    EXPECT_EQ(plain.uploads, 1);
    EXPECT_EQ(uncreated.uploads, 0);
}

TEST_F(TextureTest, VolumeTextureChainFollowsWidthAndHeight)
{
    struct Case {
        int width, height, depth;
        std::vector<std::array<int, 3>> levels;
    };
    // The chain ends once width and height are both 1, whatever depth is left: 4 by 4 by 16 stops
    // at 1 by 1 by 4 after three levels instead of going on to depth 1.
    const Case cases[] = {
        {8, 8, 8, {{8, 8, 8}, {4, 4, 4}, {2, 2, 2}, {1, 1, 1}}},
        {4, 4, 16, {{4, 4, 16}, {2, 2, 8}, {1, 1, 4}}},
    };
    for (const Case& c : cases) {
        RecordingTexture3D texture(device.log);
        texture.create(PixelFormat::X8R8G8B8, TextureUsage::Static, c.width, c.height, c.depth, true);
        texture.finish();
        ASSERT_EQ(texture.levelCount(), static_cast<int>(c.levels.size()));
        for (int i = 0; i < texture.levelCount(); ++i) {
            const Volume& level = texture.level(i);
            EXPECT_EQ((std::array{level.width(), level.height(), level.depth()}), c.levels[i]);
        }
        EXPECT_EQ(texture.uploads, 1);
    }
}

TEST_F(TextureTest, VolumeTextureChecks)
{
    RecordingTexture3D texture(device.log);
    const char* module = "QEL Graphics (Texture3D)";
    expectException([&] { texture.create(PixelFormat::X8R8G8B8, TextureUsage::Static, 8, 8, 6, true); }, module,
                    "Non Power of two", "Trying to create a non power of two texture.");
    // Works after the refused attempt with depth 6. Depth 0 is accepted and marks the texture as
    // created, so the next create fails although its sizes are valid.
    texture.create(PixelFormat::X8R8G8B8, TextureUsage::Static, 8, 8, 0, true);
    expectException([&] { texture.create(PixelFormat::X8R8G8B8, TextureUsage::Static, 8, 8, 8, true); }, module,
                    "Texture already created", "Cannot recreate a texture.");
}

}  // namespace
}  // namespace QEL::test
