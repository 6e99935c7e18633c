/*
 * Checks the texture encoders by decoding what they produce and comparing it with the source
 * image. The TEXT format goes through a decoder written here, TGA bytes are inspected at their
 * offsets, and PNG is read back with libpng. The images are chosen so that swapped channels,
 * swapped sides or lost alpha would change a checked value.
 */
#include "tools/ContentError.h"
#include "tools/TextureWriters.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>

namespace QEL::tools {
namespace {

// Joins four bytes, lowest first. There is no bounds check, so at + 3 must lie inside the buffer.
uint32_t word(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The engine's decoding of the TEXT format: 64-bit little-endian reads at byte
// pos / 8, shifted by pos % 8, masked to the index width.
std::vector<uint32_t> decodeText(const std::vector<uint8_t>& b)
{
    uint32_t width = word(b, 8), height = word(b, 12), bits = word(b, 20), count = word(b, 24);
    // The colour table starts at byte 28 with four bytes a colour, and the packed indices follow
    // it. With 3 colours they start at byte 40.
    size_t stream = 28 + 4 * size_t(count);
    uint64_t mask = (uint64_t(1) << bits) - 1;
    std::vector<uint32_t> pixels;
    // The bound is the stream's length in bits: 32 x 16 pixels at 2 bits make 128 bytes, or 1024
    // bits, and so 512 steps.
    for (uint64_t pos = 0; pos < 8 * (uint64_t(width) * height * bits / 8); pos += bits) {
        uint64_t chunk = 0;
        for (size_t k = 0; k < 8; ++k) {
            size_t at = stream + pos / 8 + k;
            // Near the end the eight-byte read reaches past the buffer; the absent bytes count as
            // zero and the mask drops them.
            if (at < b.size())
                chunk |= uint64_t(b[at]) << (8 * k);
        }
        uint32_t index = uint32_t((chunk >> (pos % 8)) & mask);
        EXPECT_LT(index, count);
        pixels.push_back(word(b, 28 + 4 * size_t(index)));
    }
    return pixels;
}

// Uses exactly the given number of colours, provided it is at most 256, no multiple of 7 and no
// more than the pixels. Stepping by 7 then visits every k, and k % 16 with k / 16 gives each its
// own red and green.
Image imageWithColours(int width, int height, int colours)
{
    Image image(width, height);
    for (int i = 0; i < width * height; ++i) {
        int k = (i * 7) % colours;
        image.at(i % width, i / width) = {float(k % 16) / 15.0f, float(k / 16) / 15.0f, 0.5f, k % 2 ? 1.0f : 0.5f};
    }
    return image;
}

TEST(TextTexture, RoundTripsThroughTheEnginesDecodingForEveryIndexWidth)
{
    struct Case {
        int colours;
        uint32_t bits;
    };
    // The counts sit on both sides of each change of width: 2 colours fit 1 bit and 3 need 2,
    // while 16 fit 4 bits and 17 go straight to 8.
    for (Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{16, 4}, Case{17, 8}, Case{256, 8}}) {
        Image image = imageWithColours(32, 16, c.colours);
        std::vector<uint8_t> bytes = encodeTextTexture(image);
        SCOPED_TRACE(c.colours);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "TEXT");
        EXPECT_EQ(word(bytes, 4), 100u);
        EXPECT_EQ(word(bytes, 8), 32u);
        EXPECT_EQ(word(bytes, 12), 16u);
        EXPECT_EQ(word(bytes, 20), c.bits);
        EXPECT_EQ(word(bytes, 24), uint32_t(c.colours));
        // For 17 colours this is 28 + 68 + 512 = 608 bytes.
        EXPECT_EQ(bytes.size(), 28 + 4 * size_t(c.colours) + 32 * 16 * c.bits / 8);
        std::vector<uint32_t> pixels = decodeText(bytes);
        ASSERT_EQ(pixels.size(), 32u * 16u);
        for (int i = 0; i < 32 * 16; ++i)
            ASSERT_EQ(pixels[size_t(i)], toArgb(image.at(i % 32, i / 32))) << i;
    }
}

TEST(TextTexture, RejectsWhatTheEngineCannotLoad)
{
    Image many(32, 32);
    // Red and green each take 32 steps, which makes 1024 different colours. A step is about 8 of
    // 255, so they stay apart when rounded to bytes.
    for (int i = 0; i < 32 * 32; ++i)
        many.at(i % 32, i / 32) = {float(i % 32) / 31.0f, float(i / 32) / 31.0f, 0, 1};
    EXPECT_THROW(encodeTextTexture(many), ContentError) << "more than 256 colours";
    EXPECT_THROW(encodeTextTexture(Image(24, 16)), ContentError) << "width not a power of two";
    EXPECT_THROW(writeTexture(Image(16, 12), "unwritten.tga"), ContentError) << "height not a power of two";
}

TEST(Tga, HeaderAndPixelsInFileOrder)
{
    Image image(2, 4);
    // Three different values show the channel order: the file holds blue, green, red, so 10 comes
    // first.
    image.at(0, 0) = {30 / 255.0f, 20 / 255.0f, 10 / 255.0f, 1};
    image.at(1, 3) = {1, 1, 1, 0.5f};
    for (bool alpha : {false, true}) {
        std::vector<uint8_t> b = encodeTga(image, alpha);
        size_t depth = alpha ? 4 : 3;
        ASSERT_EQ(b.size(), 18 + 8 * depth);
        EXPECT_EQ(b[2], 2) << "uncompressed true colour";
        EXPECT_EQ(b[12] | b[13] << 8, 2);
        EXPECT_EQ(b[14] | b[15] << 8, 4);
        EXPECT_EQ(b[16], alpha ? 32 : 24);
        EXPECT_EQ(b[17] & 0x20, 0x20) << "rows are stored top first";
        EXPECT_EQ(b[18], 10);
        EXPECT_EQ(b[19], 20);
        EXPECT_EQ(b[20], 30);
        if (alpha) {
            // Pixel (1, 3) is the eighth, so its alpha is at 18 + 28 + 3. Half of 255 is 127.5,
            // which is rounded up to 128.
            EXPECT_EQ(b[18 + 7 * 4 + 3], 128) << "last pixel keeps its alpha";
        }
    }
}

TEST(Png, KeepsColoursAlphaAndRowOrderAtAnySize)
{
    Image image(3, 2);
    image.at(0, 0) = {30 / 255.0f, 20 / 255.0f, 10 / 255.0f, 1};
    image.at(2, 1) = {1, 1, 1, 0.5f};
    // The process id keeps test processes running at the same time from sharing a file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qel-png-" + std::to_string(getpid()) + ".png")).string();
    writePng(image, path);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str())) << png.message;
    // The format has to be set before the buffer is sized, because PNG_IMAGE_SIZE works from it.
    // Asking for RGBA gives four bytes a pixel.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) << png.message;
    std::filesystem::remove(path);
    EXPECT_EQ(png.width, 3u);
    EXPECT_EQ(png.height, 2u);
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{30, 20, 10, 255}));
    EXPECT_EQ(std::vector<uint8_t>(rgba.end() - 4, rgba.end()), (std::vector<uint8_t>{255, 255, 255, 128}));
}

}  // namespace
}  // namespace QEL::tools
