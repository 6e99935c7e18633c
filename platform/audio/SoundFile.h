// A sound file read through libsndfile (WAV, MP3 and the other formats it knows) as
// 16-bit PCM, mono or stereo as the caller needs: files of other channel counts, and
// stereo files read as mono, are mixed down to one channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace QEL::audio {

class SoundFile {
public:
    // Null, with the reason in `error`, when the file is missing, empty or not audio.
    static std::unique_ptr<SoundFile> open(const std::string& path, bool mono, std::string& error);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    int channels() const { return outputChannels; }
    int sampleRate() const { return rate; }

    // Reads up to `frames` frames (frames × channels() samples) into `out`; returns the
    // frames read, 0 at the end of the file or on a decoding error.
    std::size_t read(std::int16_t* out, std::size_t frames);
    // The rest of the file, in full.
    std::vector<std::int16_t> readAll();
    bool rewind();

private:
    SoundFile(SNDFILE* file, int fileChannels, int outputChannels, int rate);

    SNDFILE* file;
    int fileChannels;
    int outputChannels;
    int rate;
    std::vector<std::int16_t> scratch;
};

}  // namespace QEL::audio
