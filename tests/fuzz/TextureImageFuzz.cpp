// TEXT and TGA images of any bytes: decoding gives a texture or a QEL::Exception, never a
// crash, a hang or a read outside the data.
#include "core/Exception.h"
#include "graphics/TextureObject.h"
#include "tests/fuzz/FuzzDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QEL::fuzz::currentRecordingDevice();
    try {
        QEL::TextureObject image;
        image.decodeImage({data, size});
    } catch (const QEL::Exception&) {}
    return 0;
}
