/*
 * Encodes images as TGA, as paletted TEXT textures or as PNG. writeTexture picks one of the first
 * two by file name and requires power-of-two sizes, while writePng takes other sizes as well and
 * leaves the file to libpng. The texture encoders build the full byte vector before anything is
 * written, so a rejected image does not touch the file.
 */
#include "tools/TextureWriters.h"

#include "tools/ByteWriter.h"
#include "tools/ContentError.h"

#include <png.h>

#include <algorithm>
#include <map>

namespace QEL::tools {

namespace {

constexpr uint32_t textMagic = 0x54584554;  // "TEXT" read as a little-endian word
constexpr uint32_t textVersion = 100;

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Tests the byte that would be stored, not the float, so an alpha that converts to 255 counts as
// opaque and the TGA can go without the channel.
bool hasTransparency(const Image& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (toByte(image.at(x, y).a) != 255)
                return true;
    return false;
}

void checkSize(const Image& image)
{
    if (!isPowerOfTwo(image.width()) || !isPowerOfTwo(image.height()))
        throw ContentError("texture size " + std::to_string(image.width()) + "x" + std::to_string(image.height()) +
                           " is not a power of two");
}

}  // namespace

// A power of two has a single bit set: 64 & 63 is 0, but 96 & 95 is 64. The first test rules out 0
// and negative sizes.
bool isPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// Writes the 18-byte header and then the pixels. Size is not checked here; writeTexture does that
// before the call.
std::vector<uint8_t> encodeTga(const Image& image, bool withAlpha)
{
    ByteWriter out;
    out.uint8(0);  // no image ID
    out.uint8(0);  // no colour map
    out.uint8(2);  // uncompressed true colour
    for (int i = 0; i < 5; ++i)
        out.uint8(0);  // no colour map: first entry, length, entry size
    out.uint16(0);     // x origin
    out.uint16(0);     // y origin
    out.uint16(uint16_t(image.width()));
    out.uint16(uint16_t(image.height()));
    out.uint8(withAlpha ? 32 : 24);
    // The origin bit matches the loop below, which sends the top row first; without it the image
    // would appear upside down.
    out.uint8(uint8_t((withAlpha ? 8 : 0) | 0x20));  // alpha bits, top-left origin
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Colour& c = image.at(x, y);
            // TGA stores the channels as blue, green, red.
            out.uint8(toByte(c.b));
            out.uint8(toByte(c.g));
            out.uint8(toByte(c.r));
            if (withAlpha)
                out.uint8(toByte(c.a));
        }
    return out.take();
}

std::vector<uint8_t> encodeTextTexture(const Image& image)
{
    checkSize(image);
    std::map<uint32_t, uint32_t> paletteIndex;
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            uint32_t argb = toArgb(image.at(x, y));
            // This pass just collects the distinct colours; the 0 is a placeholder until the
            // palette is numbered.
            paletteIndex.emplace(argb, 0);
            pixels.push_back(argb);
        }
    if (paletteIndex.size() > 256)
        throw ContentError("a TEXT texture holds at most 256 colours, this image has " +
                           std::to_string(paletteIndex.size()));

    std::vector<uint32_t> palette;
    // The map iterates in ascending ARGB order, so the palette depends on the set of colours and
    // not on where they appear.
    for (auto& [argb, index] : paletteIndex) {
        index = uint32_t(palette.size());
        palette.push_back(argb);
    }
    // Doubling yields 1, 2, 4 or 8 bits, given the limit of 256 colours. Five colours need 4 bits,
    // and a single colour still takes 1.
    uint32_t bits = 1;
    while ((1u << bits) < palette.size())
        bits *= 2;

    ByteWriter out;
    out.uint32(textMagic);
    out.uint32(textVersion);
    out.uint32(uint32_t(image.width()));
    out.uint32(uint32_t(image.height()));
    out.uint32(0);  // not read by the engine
    out.uint32(bits);
    out.uint32(uint32_t(palette.size()));
    for (uint32_t argb : palette)
        out.uint32(argb);

    // The size is rounded up to whole bytes, and the zero fill is needed because indices are
    // merged in with OR. Rows follow each other without padding.
    std::vector<uint8_t> stream((pixels.size() * bits + 7) / 8, 0);
    for (size_t k = 0; k < pixels.size(); ++k) {
        uint32_t index = paletteIndex[pixels[k]];
        size_t bit = k * bits;  // indices never straddle a byte: bits divides 8
        // Earlier pixels take the lower bits. With 4 bits, pixel 3 starts at bit 12, the upper
        // half of byte 1.
        stream[bit / 8] |= uint8_t(index << (bit % 8));
    }
    out.raw(stream.data(), stream.size());
    return out.take();
}

void writeTexture(const Image& image, const std::string& path)
{
    // The comparison is case-sensitive, so a name ending in ".TGA" is refused.
    if (endsWith(path, ".qel.texture")) {
        writeBinaryFile(path, encodeTextTexture(image));
    } else if (endsWith(path, ".tga")) {
        checkSize(image);
        writeBinaryFile(path, encodeTga(image, hasTransparency(image)));
    } else
        throw ContentError("no texture format for the file name " + path);
}

void writePng(const Image& image, const std::string& path)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(image.width()) * size_t(image.height()) * 4);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Colour& c = image.at(x, y);
            rgba.insert(rgba.end(), {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)});
        }
    // The simplified libpng API needs the structure zeroed and its version set before use.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width());
    png.height = png_uint_32(image.height());
    png.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed, as they are in rgba.
    if (!png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr))
        throw ContentError("cannot write " + path + ": " + png.message);
}

}  // namespace QEL::tools
