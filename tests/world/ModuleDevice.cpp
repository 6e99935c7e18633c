/*
 * Brings up the d3d9 module with one real device and a wrapper that reports pixel shader 2.0, and
 * takes them down again.
 */
#include "tests/world/ModuleDevice.h"

#include "graphics/OverlayResources.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "render_d3d9/Module.h"

namespace QEL::test {

ModuleDevice::ModuleDevice(int width, int height)
{
    d3d9::registerModule();
    RenderSystem::instance().loadModule("d3d9");
    device = RenderSystem::instance().createDevice();
    device->create(width, height, 1, 3, 0, 0);
    pixelShader20 = std::make_unique<ReportedVersionsDevice>(*device, ShaderVersions{11, 20});
}

ModuleDevice::~ModuleDevice()
{
    // The wrapper refers to *device, so it goes before the module behind that device is reset.
    pixelShader20.reset();
    resetOverlayResources();
    d3d9::resetModule();
    RenderSystem::instance().reset();
}

}  // namespace QEL::test
