// The "d3d9" module's real device on OpenGL for read-back tests, and the same device
// reporting pixel shader 2.0 (the device of the reference frame). The module, and the
// overlay quad shared with this device, are closed again with it.
#pragma once

#include <memory>

#include "tests/graphics/ReportedVersionsDevice.h"

namespace QEL {
class RenderDevice;
}

namespace QEL::test {

class ModuleDevice {
public:
    ModuleDevice(int width, int height);
    ~ModuleDevice();
    ModuleDevice(const ModuleDevice&) = delete;
    ModuleDevice& operator=(const ModuleDevice&) = delete;

    RenderDevice* device = nullptr;
    std::unique_ptr<ReportedVersionsDevice> pixelShader20;
};

}  // namespace QEL::test
