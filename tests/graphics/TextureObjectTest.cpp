/*
 * Feeds image files built in memory to TextureObject and checks the texture or the error that
 * comes out. textFile, packIndices and tgaFile assemble the bytes, decode returns the largest
 * level as 32-bit words, and expectRejected wants an exception and no texture. Accepted files vary
 * in index width, pixel depth and optional header parts. Refused files often differ in one detail
 * from a file that would fit, so that the detail alone explains the error.
 */
#include "graphics/TextureObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "graphics/Texture2D.h"
#include "tests/graphics/ExpectException.h"
#include "tests/graphics/RecordingDevice.h"

namespace QEL::test {
namespace {

using Bytes = std::vector<uint8_t>;
// The module name that errors raised by TextureObject itself carry; errors from the texture it
// creates carry another.
const char* const Module = "QEL Graphics (TextureObject)";

// Appends the low byte first, whatever the machine's own order: 0x11223344 becomes 44 33 22 11.
void putWord(Bytes& bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

// A TEXT file: header, palette, then `stream` as the index bytes.
Bytes textFile(int32_t width, int32_t height, uint32_t bits, const std::vector<uint32_t>& palette, const Bytes& stream,
               uint32_t version = 100)
{
    Bytes bytes{'T', 'E', 'X', 'T'};
    // Six words after the four letters make a header of 28 bytes. A negative size keeps its bits
    // in the cast, so -4 is written as 0xFFFFFFFC. The colour count is taken from the palette and
    // so agrees with it.
    for (uint32_t word : {version, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0u, bits,
                          static_cast<uint32_t>(palette.size())})
        putWord(bytes, word);
    for (uint32_t colour : palette)
        putWord(bytes, colour);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

// Packs indices least significant bit first, `bits` bits each.
Bytes packIndices(const std::vector<uint32_t>& indices, uint32_t bits)
{
    // Rounds up to whole bytes: five 3-bit indices need 15 bits, so (15 + 7) / 8 = 2 bytes. An
    // index may cross a byte border, as the third of these does, taking bits 6 to 8.
    Bytes stream((indices.size() * bits + 7) / 8, 0);
    for (size_t k = 0; k < indices.size(); ++k)
        for (uint32_t b = 0; b < bits; ++b)
            if (indices[k] >> b & 1u)
                stream[(k * bits + b) / 8] |= static_cast<uint8_t>(1u << ((k * bits + b) % 8));
    return stream;
}

// Builds the 18-byte TGA header, then the image ID, then the pixels. The fields not written stay
// zero, so there is no colour map unless a test patches one in. The pixel bytes are not checked
// against the size, which lets tests pass too few.
Bytes tgaFile(int16_t width, int16_t height, uint8_t depth, const Bytes& pixels, uint8_t type = 2,
              uint8_t descriptor = 0, const Bytes& id = {})
{
    Bytes bytes(18, 0);
    bytes[0] = static_cast<uint8_t>(id.size());
    bytes[2] = type;
    // TGA stores its sizes low byte first, and copying the short directly relies on the machine
    // doing the same.
    std::memcpy(&bytes[12], &width, 2);
    std::memcpy(&bytes[14], &height, 2);
    bytes[16] = depth;
    bytes[17] = descriptor;
    bytes.insert(bytes.end(), id.begin(), id.end());
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

class TextureObjectTest : public DeviceTest {
protected:
    // Decodes and copies out level zero, assuming four bytes per pixel, which holds because
    // decoded images become A8R8G8B8 textures. Calls may be repeated in one test, and each result
    // comes from the latest image.
    std::vector<uint32_t> decode(const Bytes& bytes)
    {
        image.decodeImage(bytes);
        const Surface& level = image.texture->level(0);
        std::vector<uint32_t> pixels(static_cast<size_t>(level.size()) / 4);
        std::memcpy(pixels.data(), level.pixels(), pixels.size() * 4);
        return pixels;
    }

    // Meant for an image that holds no texture yet, so that the null check shows the refused file
    // created none.
    void expectRejected(const Bytes& bytes, const std::string& error)
    {
        expectException([&] { image.decodeImage(bytes); }, Module, error);
        EXPECT_EQ(image.texture, nullptr);
    }

    // As a member of the derived fixture it is destroyed before the device in the base class.
    TextureObject image;
};

TEST_F(TextureObjectTest, TextIndicesUnpackLeastSignificantBitFirst)
{
    std::vector<uint32_t> palette = {0xFF000000, 0xFFFFFFFF};
    Bytes stream(8, 0);
    // The low half of the byte is index 0 and the high half index 1, so the second pixel is white.
    // Reading the high bits first would make the first pixel white instead.
    stream[0] = 0x10;
    std::vector<uint32_t> pixels = decode(textFile(4, 4, 4, palette, stream));
    ASSERT_EQ(pixels.size(), 16u);
    EXPECT_EQ(pixels[0], palette[0]);
    EXPECT_EQ(pixels[1], palette[1]);
    EXPECT_EQ(pixels[2], palette[0]);
}

TEST_F(TextureObjectTest, TextDecodesEveryIndexWidth)
{
    // Widths 3 and 13 make indices cross byte borders, and 32 is the widest accepted.
    for (uint32_t bits : {1u, 2u, 3u, 4u, 8u, 13u, 32u}) {
        std::vector<uint32_t> palette = {0x11111111, 0x22222222, 0x80FF8040};
        std::vector<uint32_t> indices(64);
        // A single bit cannot hold index 2, so that width uses the pattern 0, 1, 0. The others run
        // through 0, 1, 2 and reach the whole palette.
        for (size_t k = 0; k < indices.size(); ++k)
            indices[k] = bits == 1 ? k % 3 % 2 : (k * 7) % 3;
        std::vector<uint32_t> expected;
        for (uint32_t index : indices)
            expected.push_back(palette[index]);
        EXPECT_EQ(decode(textFile(8, 8, bits, palette, packIndices(indices, bits))), expected) << bits << " bits";
    }
}

TEST_F(TextureObjectTest, EightBitIndicesTakeOneBytePerPixel)
{
    // The second row mirrors the first, so swapped rows or reversed columns would show.
    Bytes stream = {0, 1, 2, 3, 3, 2, 1, 0};
    std::vector<uint32_t> pixels = decode(textFile(4, 2, 8, {10, 20, 30, 40}, stream));
    EXPECT_EQ(pixels, (std::vector<uint32_t>{10, 20, 30, 40, 40, 30, 20, 10}));
}

TEST_F(TextureObjectTest, DecodedImageBecomesAMipmappedArgbTexture)
{
    decode(textFile(4, 4, 8, {7}, Bytes(16, 0)));
    Texture2D& texture = *image.texture;
    EXPECT_EQ(texture.format(), PixelFormat::A8R8G8B8);
    EXPECT_EQ(texture.usage(), TextureUsage::Static);
    // A 4 by 4 image gives levels of 4, 2 and 1 pixels.
    EXPECT_EQ(texture.levelCount(), 3);
    // The cast holds because the fixture's device makes recording textures. One upload covers the
    // three levels.
    EXPECT_EQ(static_cast<RecordingTexture2D&>(texture).uploads, 1);
}

TEST_F(TextureObjectTest, TgaPixelsKeepFileOrder)
{
    // TGA stores blue, green, red, so 10 20 30 reads as 0x302010, and the missing alpha is filled
    // with FF.
    Bytes pixels24 = {0x10, 0x20, 0x30, 1, 2, 3};
    EXPECT_EQ(decode(tgaFile(2, 1, 24, pixels24)), (std::vector<uint32_t>{0xFF302010, 0xFF030201}));

    Bytes pixels32 = {0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4};
    // Bit 0x20 says that the first row is the top one. The rows come out in file order with or
    // without it, so nothing is flipped.
    for (uint8_t descriptor : {0x00, 0x20}) {
        EXPECT_EQ(decode(tgaFile(1, 2, 32, pixels32, 2, descriptor)), (std::vector<uint32_t>{0x40302010, 0x04030201}))
            << "descriptor " << int{descriptor};
    }
}

TEST_F(TextureObjectTest, TgaImageIdAndColourMapAreSkipped)
{
    Bytes pixels = {1, 2, 3, 4};
    EXPECT_EQ(decode(tgaFile(1, 1, 32, pixels, 2, 0, {'n', 'a', 'm', 'e'})), (std::vector<uint32_t>{0x04030201}));

    // Six AA bytes stand for the colour map, 2 entries * 24 bits / 8. If they were not skipped,
    // the pixel would be 0xAAAAAAAA.
    Bytes withMap = tgaFile(1, 1, 32, Bytes{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 1, 2, 3, 4});
    withMap[1] = 1;  // a colour map of two 24-bit entries precedes the pixels
    withMap[5] = 2;
    withMap[7] = 24;
    EXPECT_EQ(decode(withMap), (std::vector<uint32_t>{0x04030201}));
}

TEST_F(TextureObjectTest, UnknownFormats)
{
    // Only version 100 of the TEXT format is known, so its neighbours on both sides are refused.
    // TGA type 10 is refused although its depth is supported, and the last two inputs end before
    // the type byte.
    const Bytes cases[] = {
        textFile(4, 4, 8, {0}, Bytes(16, 0), 99),
        textFile(4, 4, 8, {0}, Bytes(16, 0), 101),
        tgaFile(1, 1, 32, {1, 2, 3, 4}, 10),
        {},
        {0, 0},
    };
    for (const Bytes& bytes : cases)
        expectException([&] { image.decodeImage(bytes); }, Module, "Unknown file format",
                        "The file format is unknown. The engine supports DDS, TGA and JPG only");
    EXPECT_EQ(image.texture, nullptr);
}

TEST_F(TextureObjectTest, TextDataThatDoesNotFitIsRejected)
{
    // A valid file of 28 header bytes, 4 palette bytes and 16 indices. The first cut ends inside
    // the header, before the bit width; the second drops the last index.
    Bytes header = textFile(4, 4, 8, {0}, Bytes(16, 0));
    Bytes shortHeader(header.begin(), header.begin() + 20);
    Bytes shortStream(header.begin(), header.end() - 1);
    const Bytes cases[] = {
        shortHeader,
        shortStream,
        textFile(4, 4, 8, std::vector<uint32_t>(4), {}),          // palette eats the stream
        textFile(0x7FFFFFFF, 0x7FFFFFFF, 32, {0}, Bytes(64, 0)),  // size product overflows
        textFile(-4, 4, 8, {0}, Bytes(16, 0)),
        textFile(4, 4, 8, {0, 1}, Bytes(16, 2)),  // index beyond the palette
        textFile(4, 4, 8, {}, Bytes(16, 0)),
    };
    for (const Bytes& bytes : cases)
        expectRejected(bytes, "Corrupt image file");
    // Widths run from 1 to 32. The 64 bytes would suffice for 16 pixels even at 32 bits, so the
    // width itself is at fault.
    for (uint32_t bits : {0u, 33u, 0xFFFFFFFFu})
        expectRejected(textFile(4, 4, bits, {0}, Bytes(64, 0)), "Corrupt image file");
}

TEST_F(TextureObjectTest, TgaDataThatDoesNotFitIsRejected)
{
    // Four pixels of 3 bytes fill exactly 12 bytes, so losing one byte, or declaring 4 bytes per
    // pixel, leaves too few.
    Bytes complete = tgaFile(2, 2, 24, Bytes(12, 9));
    expectRejected(Bytes(complete.begin(), complete.begin() + 10), "Corrupt image file");
    expectRejected(Bytes(complete.begin(), complete.end() - 1), "Corrupt image file");
    expectRejected(tgaFile(2, 2, 32, Bytes(12, 9)), "Corrupt image file");
    expectRejected(tgaFile(-2, 2, 24, Bytes(12, 9)), "Corrupt image file");
    Bytes withIdLength = complete;
    withIdLength[0] = 4;  // the declared image ID pushes the pixels past the end
    expectRejected(withIdLength, "Corrupt image file");
    // Eight bytes are plenty for one pixel at each of these depths, so the error must be about the
    // depth and not the length.
    for (uint8_t depth : {8, 15, 16, 33})
        expectRejected(tgaFile(1, 1, depth, Bytes(8, 0)), "Unsupported pixel depth");
}

// An image without pixels, or wider or taller than any device takes, is refused before any
// pixel memory or device texture is made for it.
TEST_F(TextureObjectTest, EmptyAndOversizedImagesAreRejected)
{
    // The wide and tall images have just enough data, 32768 pixels at 1 bit being 4096 bytes, so
    // they are refused for their size alone.
    const Bytes cases[] = {
        textFile(0, 4, 8, {0}, {}),
        textFile(4, 0, 8, {0}, {}),
        tgaFile(16384, 0, 32, {}),
        tgaFile(0, 2, 24, {}),
        textFile(32768, 1, 1, {0}, Bytes(4096, 0)),
        textFile(1, 32768, 1, {0}, Bytes(4096, 0)),
    };
    for (const Bytes& bytes : cases)
        expectRejected(bytes, "Corrupt image file");
    EXPECT_TRUE(device.created.empty());

    // Half that width is still accepted, with 16384 / 8 = 2048 bytes of indices.
    decode(textFile(16384, 1, 1, {0xFF102030}, Bytes(2048, 0)));
    EXPECT_EQ(image.texture->width(), 16384);
}

TEST_F(TextureObjectTest, NonPowerOfTwoImageLeavesNoTexture)
{
    // The file itself is sound, so the error comes from Texture2D under its own module name and
    // expectRejected cannot be used. The object must not keep the texture whose creation failed.
    expectException([&] { image.decodeImage(tgaFile(3, 1, 24, Bytes(9, 0))); }, "QEL Graphics (Texture2D)",
                    "Non Power of two");
    EXPECT_EQ(image.texture, nullptr);
}

TEST_F(TextureObjectTest, LoadFileReadsAFileAndIgnoresAMissingOne)
{
    // A file that is not there raises no error; a caller can tell only by the texture still being
    // null.
    image.loadFile("no/such/file.tga");
    EXPECT_EQ(image.texture, nullptr);

    auto path = std::filesystem::temp_directory_path() / "qel_graphics_test.tga";
    Bytes bytes = tgaFile(1, 1, 24, {1, 2, 3});
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before loadFile opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    image.loadFile(path.string());
    // Removed before the assertion, which would otherwise leave the file behind on failure.
    std::filesystem::remove(path);
    ASSERT_NE(image.texture, nullptr);
    EXPECT_EQ(image.texture->width(), 1);
}

}  // namespace
}  // namespace QEL::test
