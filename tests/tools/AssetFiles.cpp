/*
 * Decodes texture and sound files in full, so that tool tests can check their structure and
 * contents. A texture is read into memory and its first four bytes choose between the palette
 * format and TGA; both decoders compare the file size with the header before they unpack pixels
 * into one common colour layout. Sounds go through libsndfile into interleaved floats. Malformed
 * input ends in a std::runtime_error, not in a partial result.
 */
#include "tests/tools/AssetFiles.h"

#include "tests/tools/SceneReader.h"

#include <sndfile.h>

#include <stdexcept>

namespace QEL::tools::test {

namespace {

// Reads four bytes, lowest first, and throws if they would run past the end of the data.
uint32_t word(const std::vector<uint8_t>& b, size_t at)
{
    if (at + 4 > b.size())
        throw std::runtime_error("texture is truncated");
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

bool powerOfTwo(int v)
{
    return v > 0 && (v & (v - 1)) == 0;
}

DecodedTexture decodeText(const std::vector<uint8_t>& b)
{
    if (word(b, 4) != 100)
        throw std::runtime_error("TEXT version is not 100");
    DecodedTexture t{int(word(b, 8)), int(word(b, 12)), {}};
    uint32_t bits = word(b, 20), count = word(b, 24);
    if (bits == 0 || bits > 8 || count == 0 || count > 256)
        throw std::runtime_error("bad TEXT index width or palette");
    // Palette entries of four bytes follow the 28-byte header, then the packed indices. A 32 x 32
    // texture with 16 colours at 4 bits has its indices at 92 and a size of 92 + 512 = 604.
    size_t stream = 28 + 4 * size_t(count);
    size_t pixels = size_t(t.width) * size_t(t.height);
    if (b.size() != stream + (pixels * bits + 7) / 8)
        throw std::runtime_error("TEXT size does not match its header");
    for (size_t k = 0; k < pixels; ++k) {
        size_t bit = k * bits;
        // Indices fill each byte from its low bits up: at 4 bits, pixel 5 starts at bit 20, the
        // high half of byte 2.
        uint32_t index = (b[stream + bit / 8] >> (bit % 8)) & ((1u << bits) - 1);
        // The index width can allow more values than there are colours, such as 10 to 15 with 4
        // bits and 10 colours.
        if (index >= count)
            throw std::runtime_error("TEXT index past the palette");
        t.pixels.push_back(word(b, 28 + 4 * size_t(index)));
    }
    return t;
}

DecodedTexture decodeTga(const std::vector<uint8_t>& b)
{
    if (b.size() < 18 || b[2] != 2)
        throw std::runtime_error("not an uncompressed true-colour TGA");
    DecodedTexture t{b[12] | b[13] << 8, b[14] | b[15] << 8, {}};
    int depth = b[16] & ~7;
    if (depth != 24 && depth != 32)
        throw std::runtime_error("TGA depth is not 24 or 32");
    size_t bytes = size_t(depth / 8);
    // The exact size leaves no room for an ID field, colour map or footer around the pixels.
    if (b.size() != 18 + size_t(t.width) * size_t(t.height) * bytes)
        throw std::runtime_error("TGA size does not match");
    for (size_t at = 18; at < b.size(); at += bytes) {
        uint32_t alpha = bytes == 4 ? b[at + 3] : 255;
        // The file stores blue, green, red and then alpha; 24-bit pixels become opaque.
        t.pixels.push_back(alpha << 24 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at]);
    }
    return t;
}

}  // namespace

DecodedTexture decodeTexture(const std::string& path)
{
    std::vector<uint8_t> bytes = readBytes(path);
    // Read lowest byte first, this number is the letters TEXT in file order.
    DecodedTexture t = word(bytes, 0) == 0x54584554 ? decodeText(bytes) : decodeTga(bytes);
    if (!powerOfTwo(t.width) || !powerOfTwo(t.height))
        throw std::runtime_error("texture size is not a power of two");
    return t;
}

SoundInfo readSound(const std::string& path)
{
    // libsndfile expects a zeroed format when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        throw std::runtime_error("cannot decode " + path);
    SoundInfo sound{info.samplerate, info.channels, std::vector<float>(size_t(info.frames) * size_t(info.channels))};
    sf_count_t read = sf_readf_float(file, sound.samples.data(), info.frames);
    // Closing comes before the length check, so that the throw cannot leave the file open.
    sf_close(file);
    if (read != info.frames)
        throw std::runtime_error("short read of " + path);
    return sound;
}

}  // namespace QEL::tools::test
