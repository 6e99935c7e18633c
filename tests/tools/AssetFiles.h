#pragma once

// Structure checks of generated texture and sound files for the tool tests.

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::tools::test {

struct DecodedTexture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, row 0 at the top
};

// Decodes a TGA (type 2, 24 or 32 bits) or TEXT texture as the engine reads them;
// throws std::runtime_error on anything the engine could not load.
DecodedTexture decodeTexture(const std::string& path);

struct SoundInfo {
    int rate = 0, channels = 0;
    std::vector<float> samples;  // interleaved
    double seconds() const { return rate ? double(samples.size()) / channels / rate : 0.0; }
};

SoundInfo readSound(const std::string& path);

}  // namespace QEL::tools::test
