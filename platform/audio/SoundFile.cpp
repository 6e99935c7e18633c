/*
 * Turns a file's interleaved frames into the channel count the caller gets. read() passes them
 * straight through when the counts match, and otherwise goes through scratch and mixDown().
 * readAll() repeats read() until it gives nothing.
 */
#include "platform/audio/SoundFile.h"

namespace QEL::audio {

namespace {

constexpr std::size_t READ_BLOCK_FRAMES = 4096;

void mixDown(const std::int16_t* in, int channels, std::size_t frames, std::int16_t* out)
{
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // Summing in an int avoids 16-bit overflow: 30000 and 20000 make 50000, then 25000 after
        // the division.
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += in[frame * channels + c];
        out[frame] = static_cast<std::int16_t>(sum / channels);
    }
}

}  // namespace

SoundFile::SoundFile(int fileChannels, bool mono, int rate)
    : fileChannels(fileChannels), outputChannels((mono || fileChannels != 2) ? 1 : 2), rate(rate)
{}

std::size_t SoundFile::read(std::int16_t* out, std::size_t frames)
{
    if (fileChannels == outputChannels)
        return readFileFrames(out, frames);
    scratch.resize(frames * fileChannels);
    const std::size_t got = readFileFrames(scratch.data(), frames);
    mixDown(scratch.data(), fileChannels, got, out);
    return got;
}

std::vector<std::int16_t> SoundFile::readAll()
{
    // The header's frame count is not trusted: a truncated file holds fewer frames.
    std::vector<std::int16_t> samples;
    std::size_t frames = 0;
    for (;;) {
        // Each pass makes room for a full block after the frames read so far, so a short read
        // leaves no gap. 10000 frames may arrive as 4096, 4096 and 1808; the final resize trims
        // the unused room.
        samples.resize((frames + READ_BLOCK_FRAMES) * outputChannels);
        const std::size_t got = read(samples.data() + frames * outputChannels, READ_BLOCK_FRAMES);
        frames += got;
        if (got == 0)
            break;
    }
    samples.resize(frames * outputChannels);
    return samples;
}

}  // namespace QEL::audio
