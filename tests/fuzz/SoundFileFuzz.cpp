// Sound files of any bytes through the layer's libsndfile wrapper and through its own WAV
// reader (the browser build's), mixed to mono and kept in stereo: either refused with a
// reason or read to the end.
#include "platform/audio/SoundFile.h"
#include "platform/audio/WavSoundFile.h"
#include "tests/fuzz/FuzzFile.h"

namespace {

void readToTheEnd(QEL::audio::SoundFile& file)
{
    file.readAll();
    if (file.rewind())
        file.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = QEL::fuzz::writeInput(data, size, ".wav");
    for (bool mono : {true, false}) {
        std::string error;
        if (auto file = QEL::audio::SoundFile::open(path, mono, error))
            readToTheEnd(*file);
        if (auto file = QEL::audio::WavSoundFile::fromBytes({data, data + size}, path, mono, error))
            readToTheEnd(*file);
    }
    return 0;
}
