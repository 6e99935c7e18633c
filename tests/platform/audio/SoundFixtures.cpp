/*
 * Generates test signals as interleaved floats, writes them to disk through libsndfile or as raw
 * bytes, and measures the level of rendered stereo. The signal makers return a Pcm that writeWav
 * and writeMp3 hand to one shared writer, and TempFolder supplies the paths and deletes the files
 * afterwards.
 */
#include "tests/platform/audio/SoundFixtures.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace QEL::audio::test {

namespace {

// Throws when the file cannot be opened, so a test stops there instead of failing later on a
// missing file.
void write(const std::string& path, const Pcm& pcm, int format)
{
    SF_INFO info{};
    info.samplerate = pcm.rate;
    info.channels = pcm.channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    // libsndfile counts frames here, not samples: 6000 stereo samples are 3000 frames.
    sf_writef_float(file, pcm.samples.data(), static_cast<sf_count_t>(pcm.samples.size() / pcm.channels));
    sf_close(file);
}

}  // namespace

TempFolder::TempFolder()
{
    // The process number keeps test programs running side by side apart, and the counter separates
    // the folders within one program.
    static int count = 0;
    root = (std::filesystem::temp_directory_path() /
            ("qel-audio-" + std::to_string(getpid()) + "-" + std::to_string(count++)))
               .string();
    std::filesystem::create_directories(root);
}

TempFolder::~TempFolder()
{
    std::filesystem::remove_all(root);
}

std::string TempFolder::path(const std::string& name) const
{
    return root + "/" + name;
}

Pcm sine(float frequency, float seconds, float amplitude, int channels, int rate)
{
    Pcm pcm{channels, rate, {}};
    const auto frames = static_cast<std::size_t>(seconds * rate);
    for (std::size_t i = 0; i < frames; ++i) {
        const float value = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * frequency * i / rate);
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(value);
    }
    return pcm;
}

Pcm click(float seconds, int rate)
{
    Pcm pcm{1, rate, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f)};
    // A fixed seed gives the same click in each run. The noise fills the first 5 ms, 220 samples
    // at 44100 Hz, so seconds must be at least 0.005.
    unsigned noise = 12345;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.005f * rate); ++i) {
        noise = noise * 1103515245u + 12345u;
        pcm.samples[i] = ((noise >> 16) & 1) ? 0.9f : -0.9f;
    }
    return pcm;
}

void writeWav(const std::string& path, const Pcm& pcm)
{
    write(path, pcm, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

void writeMp3(const std::string& path, const Pcm& pcm)
{
    write(path, pcm, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes can be read back as
    // soon as the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Needs a count above 0 and at least 2 × (first + count) samples. A sine of amplitude 0.5 measures
// about 0.35.
double rms(const std::vector<float>& stereo, int channel, std::size_t first, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = first; i < first + count; ++i)
        sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
    return std::sqrt(sum / count);
}

}  // namespace QEL::audio::test
