// Writes an RGB picture as a PNG file without a compression library: the image data
// goes into stored (uncompressed) deflate blocks, which every PNG reader accepts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace QEL::test {

// The picture becomes filtered rows, the rows a zlib stream, and the stream the IDAT chunk between
// IHDR and IEND. Nothing is compressed, so the file is slightly larger than its raw RGB data.
class PngFile {
public:
    // rgba: width × height pixels (at least one), 4 bytes each, row 0 at the top; alpha is dropped.
    static void write(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height)
    {
        // Each row takes 1 + 3 x width bytes, so a picture of 2 x 1 pixels gives 7.
        std::vector<uint8_t> rows;
        for (int y = 0; y < height; ++y) {
            rows.push_back(0);  // no filter
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    rows.push_back(rgba[(static_cast<size_t>(y) * width + x) * 4 + c]);
        }
        std::vector<uint8_t> header;
        put32(header, static_cast<uint32_t>(width));
        put32(header, static_cast<uint32_t>(height));
        header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace

        // Binary mode keeps the line-feed bytes in the data from being translated on Windows.
        std::ofstream out(path, std::ios::binary);
        const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        out.write(reinterpret_cast<const char*>(signature), sizeof signature);
        chunk(out, "IHDR", header);
        chunk(out, "IDAT", zlibStored(rows));
        chunk(out, "IEND", {});
    }

private:
    // Appends the most significant byte first, the order PNG uses for its numbers and zlib for its
    // checksum.
    static void put32(std::vector<uint8_t>& bytes, uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    }

    static std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& data)
    {
        std::vector<uint8_t> out{0x78, 0x01};
        constexpr size_t BlockSize = 65535;
        // A stored block gives its length in 16 bits, so 70000 bytes become blocks of 65535 and
        // 4465. Empty data would get no block at all, hence the need for at least one pixel.
        for (size_t at = 0; at < data.size(); at += BlockSize) {
            const size_t length = std::min(BlockSize, data.size() - at);
            // Bit 0 marks the last block; the zero bits above it mean "stored".
            out.push_back(at + length >= data.size() ? 1 : 0);
            const uint16_t n = static_cast<uint16_t>(length);
            // The length goes low byte first, followed by its complement: 65535 is written FF FF
            // 00 00.
            out.insert(out.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                                   static_cast<uint8_t>(~n >> 8)});
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        uint32_t a = 1, b = 0;  // Adler-32
        for (uint8_t byte : data) {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        put32(out, (b << 16) | a);
        return out;
    }

    // The length counts `data` alone, while the checksum also covers the type, which must have
    // four characters. An empty chunk such as IEND thus takes 12 bytes.
    static void chunk(std::ofstream& out, const char* type, const std::vector<uint8_t>& data)
    {
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        std::vector<uint8_t> framed;
        put32(framed, static_cast<uint32_t>(data.size()));
        framed.insert(framed.end(), body.begin(), body.end());
        put32(framed, crc(body));
        out.write(reinterpret_cast<const char*>(framed.data()), static_cast<std::streamsize>(framed.size()));
    }

    static uint32_t crc(const std::vector<uint8_t>& bytes)
    {
        uint32_t c = 0xFFFFFFFFu;
        for (uint8_t byte : bytes) {
            c ^= byte;
            // `0u - (c & 1u)` is all ones when the lowest bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            for (int bit = 0; bit < 8; ++bit)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    }
};

}  // namespace QEL::test
