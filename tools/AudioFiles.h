#pragma once

#include <string>
#include <vector>

namespace QEL::tools {

// 16-bit PCM WAV.
void writeWav(const std::string& path, const std::vector<float>& interleaved, int rate, int channels);

// MPEG Layer III at a constant bit rate; `quality` 0..1 is libsndfile's compression
// level (0 = highest bit rate). The encoder stores the gapless information, so the
// decoded stream has exactly the written length and loops without a gap.
void writeMp3(const std::string& path, const std::vector<float>& interleaved, int rate, int channels, double quality);

}  // namespace QEL::tools
