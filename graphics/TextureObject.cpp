/*
 * Turns image files into 2-D textures. Bytes go to the palette-based format's decoder first and
 * then to the TGA one; each returns false for data that is not its own and throws for data that is
 * but cannot be used. Both check sizes against the file before reading, produce one 0xAARRGGBB
 * word per pixel and end in createTexture. That call needs a current render device and replaces
 * the held texture only once the new one is complete.
 */
#include "graphics/TextureObject.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/File.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "graphics/Texture2D.h"

namespace QEL {

namespace {

const char* const Module = "QEL Graphics (TextureObject)";

constexpr uint32_t TextMagic = 0x54584554;  // "TEXT"
constexpr uint32_t TextVersion = 100;
// The fields end here and the palette follows, four bytes per entry, with the index stream after
// it.
constexpr size_t TextHeaderSize = 28;
constexpr size_t TgaHeaderSize = 18;
constexpr uint8_t TgaTrueColour = 2;

[[noreturn]] void throwCorrupt(const std::string& description)
{
    throw Exception(Module, "Corrupt image file", description);
}

uint32_t readWord(std::span<const uint8_t> bytes, size_t offset)
{
    // Copied because the offset may not be aligned for a 32-bit read; the caller has already
    // checked the bounds.
    uint32_t word;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
}

uint16_t readHalfWord(std::span<const uint8_t> bytes, size_t offset)
{
    // Low byte first: the bytes 0x00, 0x01 give 256.
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The little-endian 64-bit word at `offset`; bytes past the end read as zero.
uint64_t readPaddedLong(std::span<const uint8_t> bytes, size_t offset)
{
    uint64_t value = 0;
    for (size_t i = 0; i < 8 && offset + i < bytes.size(); ++i)
        value |= static_cast<uint64_t>(bytes[offset + i]) << (8 * i);
    return value;
}

// The largest side any of our devices takes; a larger image could never be drawn.
constexpr int64_t MaxImageSide = 16384;

// Both formats give a signed size; anything that cannot be an image is refused before
// any pixel memory is allocated.
void checkImageSize(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        throwCorrupt("The image has no pixels.");
    if (width > MaxImageSide || height > MaxImageSide)
        throwCorrupt("The image is larger than " + std::to_string(MaxImageSide) + " pixels on a side.");
}

}  // namespace

TextureObject::~TextureObject()
{
    delete texture;
}

void TextureObject::loadFile(const std::string& path)
{
    File file;
    // A file that cannot be loaded is not an error here: the current texture, if any, stays.
    if (!file.load(path))
        return;
    decodeImage({file.data(), static_cast<size_t>(file.size())});
}

void TextureObject::decodeImage(std::span<const uint8_t> bytes)
{
    // The order matters: the first decoder demands two matching words, while the second recognises
    // its format by a single byte.
    if (!decodeTextImage(bytes) && !decodeTgaImage(bytes))
        throw Exception(Module, "Unknown file format",
                        "The file format is unknown. The engine supports DDS, TGA and JPG only");
}

bool TextureObject::decodeTextImage(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 8 || readWord(bytes, 0) != TextMagic || readWord(bytes, 4) != TextVersion)
        return false;
    if (bytes.size() < TextHeaderSize)
        throwCorrupt("The texture file is shorter than its header.");

    // Read as signed, so 0xFFFFFFFF becomes -1 and is refused by checkImageSize.
    int64_t width = static_cast<int32_t>(readWord(bytes, 8));
    int64_t height = static_cast<int32_t>(readWord(bytes, 12));
    uint32_t bits = readWord(bytes, 20);
    uint64_t paletteSize = readWord(bytes, 24);
    checkImageSize(width, height);
    if (bits < 1 || bits > 32)
        throwCorrupt("The texture's bits per index must be between 1 and 32.");
    // Sides of at most 16384 keep this within 2^28, so the products below cannot overflow.
    uint64_t pixelCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // The palette size is held in 64 bits so that multiplying by 4 cannot wrap past the check that
    // follows.
    uint64_t streamOffset = TextHeaderSize + 4 * paletteSize;
    // Every index takes at least one bit, so a count beyond the file's bits is refused
    // before the product with `bits` is formed.
    if (streamOffset > bytes.size() || pixelCount > 8 * (bytes.size() - streamOffset))
        throwCorrupt("The texture's palette or index stream is larger than the file.");
    // Rounded down to whole bytes, which keeps the number of indices decoded below within
    // pixelCount. A 4 x 4 image at 4 bits takes 8 bytes.
    uint64_t streamBytes = pixelCount * bits / 8;
    if (streamOffset + streamBytes > bytes.size())
        throwCorrupt("The texture's palette or index stream is larger than the file.");

    std::span<const uint8_t> stream = bytes.subspan(streamOffset);
    // Shifting a 32-bit value by 32 is undefined, so the full mask is a case of its own.
    uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    std::vector<uint32_t> pixels(pixelCount, 0);
    size_t next = 0;
    for (uint64_t position = 0; position < 8 * streamBytes; position += bits) {
        // Indices are packed from the lowest bit up and may cross bytes: with 5 bits, the second
        // starts at bit 5 of byte 0 and ends in byte 1. A 32-bit index starting at bit 7 spans 39
        // bits, hence the 64-bit read.
        uint64_t index = (readPaddedLong(stream, position / 8) >> (position % 8)) & mask;
        // Checked before the palette read, which has no bounds check of its own.
        if (index >= paletteSize)
            throwCorrupt("A texture index lies outside the palette.");
        pixels[next++] = readWord(bytes, TextHeaderSize + 4 * index);
    }
    createTexture(pixels.data(), static_cast<int>(width), static_cast<int>(height));
    return true;
}

bool TextureObject::decodeTgaImage(std::span<const uint8_t> bytes)
{
    // Only the type byte identifies the format, so a file with another type is left as unknown
    // rather than called corrupt.
    if (bytes.size() < 3 || bytes[2] != TgaTrueColour)
        return false;
    if (bytes.size() < TgaHeaderSize)
        throwCorrupt("The TGA file is shorter than its header.");

    int64_t width = static_cast<int16_t>(readHalfWord(bytes, 12));
    int64_t height = static_cast<int16_t>(readHalfWord(bytes, 14));
    uint8_t depth = bytes[16];
    checkImageSize(width, height);
    if (depth != 24 && depth != 32)
        throw Exception(Module, "Unsupported pixel depth", "Only 24- and 32-bit TGA images are supported.");

    // The image ID and any colour map lie between the header and the pixels.
    uint64_t colourMapBytes = bytes[1] != 0 ? uint64_t{readHalfWord(bytes, 5)} * ((bytes[7] + 7u) / 8) : 0;
    // Map entries are rounded up to whole bytes. With no ID and 256 entries of 24 bits, the pixels
    // start at 18 + 0 + 768 = 786.
    uint64_t pixelOffset = TgaHeaderSize + bytes[0] + colourMapBytes;
    uint64_t pixelCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    uint64_t bytesPerPixel = depth / 8;
    if (pixelOffset + pixelCount * bytesPerPixel > bytes.size())
        throwCorrupt("The TGA pixel data is larger than the file.");

    const uint8_t* source = bytes.data() + pixelOffset;
    std::vector<uint32_t> pixels(pixelCount);
    if (depth == 32) {
        // The file stores blue, green, red, alpha, which on a little-endian machine is already a
        // 0xAARRGGBB word.
        std::memcpy(pixels.data(), source, pixelCount * 4);
    } else {
        // There is no alpha in the file, so each pixel is made opaque.
        for (uint64_t i = 0; i < pixelCount; ++i, source += 3)
            pixels[i] = 0xFF000000u | uint32_t{source[2]} << 16 | uint32_t{source[1]} << 8 | source[0];
    }
    createTexture(pixels.data(), static_cast<int>(width), static_cast<int>(height));
    return true;
}

void TextureObject::createTexture(const uint32_t* pixels, int width, int height)
{
    RenderDevice* device = currentDevice();
    // Owned here until the end, so an exception on the way frees the new texture and leaves the
    // old one in place.
    std::unique_ptr<Texture2D> created(device != nullptr ? device->createTexture2D() : nullptr);
    if (!created)
        throw Exception(Module, "No render device", "A texture needs a render device to be created.");
    created->create(PixelFormat::A8R8G8B8, TextureUsage::Static, width, height, true);
    // Level 0 has to be filled before finish, which derives the smaller levels from it.
    if (Surface& level = created->level(0); level.size() > 0)
        std::memcpy(level.pixels(), pixels, static_cast<size_t>(level.size()));
    created->finish();
    delete texture;
    texture = created.release();
}

}  // namespace QEL
