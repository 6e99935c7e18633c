// A sound file decoded by libsndfile: WAV, MP3 and the other formats it knows.
#pragma once

#include "platform/audio/SoundFile.h"

typedef struct sf_private_tag SNDFILE;

namespace QEL::audio {

class SndfileSoundFile : public SoundFile {
public:
    static std::unique_ptr<SoundFile> open(const std::string& path, bool mono, std::string& error);
    ~SndfileSoundFile() override;

    bool rewind() override;

protected:
    std::size_t readFileFrames(std::int16_t* out, std::size_t frames) override;

private:
    SndfileSoundFile(SNDFILE* file, int fileChannels, bool mono, int rate);

    SNDFILE* file;
};

}  // namespace QEL::audio
