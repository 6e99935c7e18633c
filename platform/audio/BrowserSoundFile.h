// A compressed sound file (the game's MP3 music) decoded by the browser's own decoder in
// the background, then read as stereo at DECODE_RATE; a mono file plays on both sides.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/SoundFile.h"

namespace QEL::audio {

class BrowserSoundFile : public SoundFile {
public:
    static constexpr int DECODE_RATE = 44100;

    // Null, with the reason in `error`, when the browser offers no decoder; a file it
    // then fails to decode reads as empty.
    static std::unique_ptr<SoundFile> decode(const std::vector<std::uint8_t>& bytes, const std::string& path, bool mono,
                                             std::string& error);
    ~BrowserSoundFile() override;

    bool decoding() const override;
    bool rewind() override;

protected:
    std::size_t readFileFrames(std::int16_t* out, std::size_t frames) override;

private:
    BrowserSoundFile(int decodeId, bool mono);

    int decodeId;
    std::size_t position = 0;
};

}  // namespace QEL::audio
