/*
 * Puts the renderer module on a recording adapter with scripted windows, and takes it down again
 * after each test. SetUp installs the window backend first and then opens the module; creating the
 * device is a separate step, so that a test can also look at the module before it.
 */
#include "ModuleFixture.h"

#include "platform/os/Backend.h"
#include "render_d3d9/Module.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::test {

gpu::RecordingAdapterConfig defaultAdapter()
{
    gpu::RecordingAdapterConfig config;
    config.caps.maxTextureWidth = config.caps.maxTextureHeight = config.caps.maxVolumeExtent = 4096;
    config.caps.vertexShaderVersion = gpu::vertexShaderVersion(3, 0);
    config.caps.pixelShaderVersion = gpu::pixelShaderVersion(3, 0);
    config.modes = {{640, 480, 60, gpu::Format::X8R8G8B8}, {640, 480, 75, gpu::Format::X8R8G8B8}};
    return config;
}

void ModuleFixture::SetUp()
{
    os::setBackend(&desktop);
    openModule(defaultAdapter());
}

void ModuleFixture::TearDown()
{
    d3d9::resetModule();
    RenderSystem::instance().reset();
    // The backend is a member of the fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    os::setBackend(nullptr);
}

void ModuleFixture::openModule(gpu::RecordingAdapterConfig config)
{
    // Resetting first lets a test call this again with another adapter after SetUp has already
    // opened the module.
    d3d9::resetModule();
    // The recording device only needs some window to present to: the window handle serves.
    d3d9::setPlatform({[recorder = recorder, config] { return gpu::createRecordingAdapter(recorder, config); },
                       [](os::HWND window) -> void* { return window; }});
    RenderSystem& system = RenderSystem::instance();
    system.registerModule("d3d9", {d3d9::isCompatible, d3d9::createModuleDevice});
    system.loadModule("d3d9");
    device = static_cast<d3d9::Device*>(system.createDevice());
    // Drops whatever start-up recorded, so a test sees only its own calls.
    recorder->clearLog();
}

void ModuleFixture::createDevice()
{
    device->create(640, 480, 1, 3, 0, 0);
    recorder->clearLog();
}

std::vector<std::string> ModuleFixture::callNames() const
{
    std::vector<std::string> names;
    for (const gpu::Call& call : recorder->calls())
        names.push_back(call.name);
    return names;
}

gpu::Device& ModuleFixture::d3dDevice() const
{
    // Valid only while the module holds a device, since the pointer is not checked.
    return *d3d9::module().d3dDevice;
}

}  // namespace QEL::test
