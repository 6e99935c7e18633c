// A RIFF WAVE file of 16-bit PCM read by our own code, for builds without libsndfile.
// Every size and count in the header is checked against the bytes that are there: a
// damaged header is refused, and a file cut short gives the whole frames it holds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/SoundFile.h"

namespace QEL::audio {

class WavSoundFile : public SoundFile {
public:
    static std::unique_ptr<SoundFile> open(const std::string& path, bool mono, std::string& error);
    // `bytes` are the whole file; `path` names it in the error.
    static std::unique_ptr<SoundFile> fromBytes(std::vector<std::uint8_t> bytes, const std::string& path, bool mono,
                                                std::string& error);
    // Whether the bytes start as a RIFF WAVE file does.
    static bool looksLikeWav(const std::vector<std::uint8_t>& bytes);

    bool rewind() override;

protected:
    std::size_t readFileFrames(std::int16_t* out, std::size_t frames) override;

private:
    struct Layout {
        int channels = 0;
        int rate = 0;
        std::size_t dataStart = 0;
        std::size_t frames = 0;
    };
    // Empty `reason` when the layout was found.
    static Layout parse(const std::vector<std::uint8_t>& bytes, std::string& reason);
    // The reason the format chunk at `at` is refused, or empty when it was read into `layout`.
    static std::string readFormat(const std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint64_t size,
                                  Layout& layout);

    WavSoundFile(std::vector<std::uint8_t> bytes, const Layout& layout, bool mono);

    std::vector<std::uint8_t> bytes;
    Layout layout;
    std::size_t position = 0;
};

}  // namespace QEL::audio
