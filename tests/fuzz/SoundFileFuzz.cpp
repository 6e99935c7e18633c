// Sound files of any bytes through the layer's libsndfile wrapper, mixed to mono and kept
// in stereo: either refused with a reason or read to the end.
#include "platform/audio/SoundFile.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = QEL::fuzz::writeInput(data, size, ".wav");
    for (bool mono : {true, false}) {
        std::string error;
        if (auto file = QEL::audio::SoundFile::open(path, mono, error)) {
            file->readAll();
            if (file->rewind())
                file->readAll();
        }
    }
    return 0;
}
