// The "d3d9" render module: the engine's RenderDevice and every object it makes, built on
// the Direct3D-9-shaped device of platform/gpu and the run-time HLSL compiler of
// platform/hlsl. The game draws through the OpenGL backend; tests choose another backend.
#pragma once

#include <functional>
#include <memory>

#include "platform/gpu/Adapter.h"
#include "platform/os/Window.h"

namespace QEL {
class RenderDevice;
}

namespace QEL::d3d9 {

// Where the module's devices come from: the adapter, and the native window a device made
// for one of the module's windows presents to.
struct Platform {
    std::function<std::unique_ptr<gpu::Adapter>()> openAdapter;
    std::function<void*(os::HWND)> deviceWindow;
};

// Registers the two entry points under "d3d9" with the RenderSystem. Unless setPlatform
// chose another backend, the module draws through OpenGL into SDL windows; the adapter it
// opens reports the given shader model (one already open stays until resetModule).
void registerModule(gpu::ShaderModel reported = gpu::ShaderModel::Three);

// Module entry points: whether an adapter can be opened (it is kept for the device), and
// the module's single device, made on the first call.
bool isCompatible();
RenderDevice* createModuleDevice();

// Test hooks: the backend of later isCompatible calls, and a fresh module (the device is
// destroyed and every module value returns to its start; the platform stays).
void setPlatform(Platform platform);
void resetModule();

}  // namespace QEL::d3d9
