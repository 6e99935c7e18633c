// Scene files of any bytes: a file that is not a scene loads as an empty one or ends in a
// QEL::Exception, never in a crash, a hang or a read outside the file.
#include "core/Exception.h"
#include "scene/SceneFile.h"
#include "tests/fuzz/FuzzDevice.h"
#include "tests/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QEL::test::RecordingDevice& device = QEL::fuzz::currentRecordingDevice();
    const std::string path = QEL::fuzz::writeInput(data, size, ".qel3d");
    try {
        QEL::SceneFile scene;
        scene.load(&device, path);
    } catch (const QEL::Exception&) {}
    return 0;
}
