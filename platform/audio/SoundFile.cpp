#include "platform/audio/SoundFile.h"

#include <sndfile.h>

namespace QEL::audio {

namespace {

constexpr std::size_t READ_BLOCK_FRAMES = 4096;

void mixDown(const std::int16_t* in, int channels, std::size_t frames, std::int16_t* out)
{
    for (std::size_t frame = 0; frame < frames; ++frame) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += in[frame * channels + c];
        out[frame] = static_cast<std::int16_t>(sum / channels);
    }
}

}  // namespace

std::unique_ptr<SoundFile> SoundFile::open(const std::string& path, bool mono, std::string& error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = "cannot read sound file \"" + path + "\": " + sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames == 0) {
        sf_close(file);
        error = "sound file \"" + path + "\" holds no sound";
        return nullptr;
    }
    const int outputChannels = (mono || info.channels != 2) ? 1 : 2;
    return std::unique_ptr<SoundFile>(new SoundFile(file, info.channels, outputChannels, info.samplerate));
}

SoundFile::SoundFile(SNDFILE* file, int fileChannels, int outputChannels, int rate)
    : file(file), fileChannels(fileChannels), outputChannels(outputChannels), rate(rate)
{}

SoundFile::~SoundFile()
{
    sf_close(file);
}

std::size_t SoundFile::read(std::int16_t* out, std::size_t frames)
{
    if (fileChannels == outputChannels) {
        const sf_count_t got = sf_readf_short(file, out, static_cast<sf_count_t>(frames));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    scratch.resize(frames * fileChannels);
    const sf_count_t got = sf_readf_short(file, scratch.data(), static_cast<sf_count_t>(frames));
    if (got <= 0)
        return 0;
    mixDown(scratch.data(), fileChannels, static_cast<std::size_t>(got), out);
    return static_cast<std::size_t>(got);
}

std::vector<std::int16_t> SoundFile::readAll()
{
    // The header's frame count is not trusted: a truncated file holds fewer frames.
    std::vector<std::int16_t> samples;
    std::size_t frames = 0;
    for (;;) {
        samples.resize((frames + READ_BLOCK_FRAMES) * outputChannels);
        const std::size_t got = read(samples.data() + frames * outputChannels, READ_BLOCK_FRAMES);
        frames += got;
        if (got == 0)
            break;
    }
    samples.resize(frames * outputChannels);
    return samples;
}

bool SoundFile::rewind()
{
    return sf_seek(file, 0, SEEK_SET) == 0;
}

}  // namespace QEL::audio
