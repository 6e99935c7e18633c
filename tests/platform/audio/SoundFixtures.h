// Sound files written at run time for the tests, and measurements of rendered audio.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace QEL::audio::test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::string path(const std::string& name) const;

private:
    std::string root;
};

// Interleaved samples in -1..1.
struct Pcm {
    int channels = 1;
    int rate = 44100;
    std::vector<float> samples;
};

Pcm sine(float frequency, float seconds, float amplitude, int channels = 1, int rate = 44100);
// A short burst of full-scale noise followed by silence: a dry click.
Pcm click(float seconds, int rate = 44100);

void writeWav(const std::string& path, const Pcm& pcm);
void writeMp3(const std::string& path, const Pcm& pcm);
void writeBytes(const std::string& path, const std::string& bytes);

// Root mean square of one channel of interleaved stereo, over frames [first, first + count).
double rms(const std::vector<float>& stereo, int channel, std::size_t first, std::size_t count);

}  // namespace QEL::audio::test
