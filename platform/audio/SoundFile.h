// A sound file read as 16-bit PCM, mono or stereo as the caller needs: files of other
// channel counts, and stereo files read as mono, are mixed down to one channel. Each
// build opens files with the decoders it has: libsndfile on the desktop; in the browser
// our own WAV reader, and the browser's decoder for music.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QEL::audio {

class SoundFile {
public:
    // Null, with the reason in `error`, when the file is missing, empty or not audio.
    static std::unique_ptr<SoundFile> open(const std::string& path, bool mono, std::string& error);
    virtual ~SoundFile() = default;
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    int channels() const { return outputChannels; }
    int sampleRate() const { return rate; }

    // True while the sound is still being decoded in the background; until then read()
    // gives nothing. A file that fails to decode ends up with nothing to read.
    virtual bool decoding() const { return false; }

    // Reads up to `frames` frames (frames × channels() samples) into `out`; returns the
    // frames read, 0 at the end of the file or on a decoding error.
    std::size_t read(std::int16_t* out, std::size_t frames);
    // The rest of the file, in full.
    std::vector<std::int16_t> readAll();
    virtual bool rewind() = 0;

protected:
    SoundFile(int fileChannels, bool mono, int rate);

    // Reads up to `frames` frames of every channel the file holds, interleaved.
    virtual std::size_t readFileFrames(std::int16_t* out, std::size_t frames) = 0;

private:
    int fileChannels;
    int outputChannels;
    int rate;
    std::vector<std::int16_t> scratch;
};

}  // namespace QEL::audio
