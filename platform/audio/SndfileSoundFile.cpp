/*
 * Reads frames through one libsndfile handle, which open() hands to the object only after checking
 * the header, and which the object keeps until its destructor closes it.
 */
#include "platform/audio/SndfileSoundFile.h"

#include <sndfile.h>

namespace QEL::audio {

// The desktop reads every format through libsndfile.
std::unique_ptr<SoundFile> SoundFile::open(const std::string& path, bool mono, std::string& error)
{
    return SndfileSoundFile::open(path, mono, error);
}

std::unique_ptr<SoundFile> SndfileSoundFile::open(const std::string& path, bool mono, std::string& error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // With no handle to ask, sf_strerror(nullptr) gives the error of the failed open.
        error = "cannot read sound file \"" + path + "\": " + sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames == 0) {
        // No object owns the handle yet, so it has to be closed here.
        sf_close(file);
        error = "sound file \"" + path + "\" holds no sound";
        return nullptr;
    }
    return std::unique_ptr<SoundFile>(new SndfileSoundFile(file, info.channels, mono, info.samplerate));
}

SndfileSoundFile::SndfileSoundFile(SNDFILE* file, int fileChannels, bool mono, int rate)
    : SoundFile(fileChannels, mono, rate), file(file)
{}

SndfileSoundFile::~SndfileSoundFile()
{
    sf_close(file);
}

std::size_t SndfileSoundFile::readFileFrames(std::int16_t* out, std::size_t frames)
{
    const sf_count_t got = sf_readf_short(file, out, static_cast<sf_count_t>(frames));
    // A zero or negative count becomes 0, which callers take as the end.
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

bool SndfileSoundFile::rewind()
{
    // sf_seek returns the new frame offset, or -1 on failure.
    return sf_seek(file, 0, SEEK_SET) == 0;
}

}  // namespace QEL::audio
