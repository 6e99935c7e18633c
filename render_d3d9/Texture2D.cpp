/*
 * Creates a 2-D device texture, fills it from the engine's levels, binds it to a stage and makes
 * it the render target. upload() has to come first: until then bind() passes a null texture and
 * setAsRenderTarget() throws. The two free functions hold the target checks and the target switch,
 * and the cube texture uses them too. Without a device the methods return quietly.
 */
#include "render_d3d9/Texture2D.h"

#include "core/Exception.h"
#include "render_d3d9/Device.h"
#include "render_d3d9/ModuleState.h"
#include "render_d3d9/TextureFormats.h"

namespace QEL::d3d9 {

// The usage is tested first, so an unbuilt texture of another usage reports its usage and not the
// missing build.
void checkRenderTarget(TextureUsage usage, bool built)
{
    const char* const module = "QEL Renderer D3D9 (Texture2D)";
    if (usage != TextureUsage::RenderTarget)
        throw Exception(module, "Not a render target", "trying render target a non render target texture.");
    if (!built)
        throw Exception(module, "Texture not built", "Trying to render target a texture that was not built.");
}

void targetSurface(gpu::Device& d3dDevice, gpu::Surface* surface)
{
    d3dDevice.setRenderTarget(0, surface);
    // Keeps the module device's record of the current target in step with the target just set;
    // there may be no module device.
    if (Device* moduleDevice = module().theDevice.get())
        moduleDevice->setCurrentTarget(surface);
}

void Texture2D::upload()
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    const DeviceUsage placement = deviceUsage(usage());
    // A later upload keeps the existing device texture and copies the levels into it again.
    if (!deviceTexture_)
        d3dDevice->createTexture(static_cast<uint32_t>(width()), static_cast<uint32_t>(height()),
                                 static_cast<uint32_t>(levelCount()), placement.usage, deviceFormat(format()),
                                 placement.pool, deviceTexture_);
    // Creation is judged by the pointer alone, and this must precede the lock loop, which
    // dereferences it.
    requireDeviceTexture(deviceTexture_ != nullptr, "QEL Renderer D3D9 (Texture2D)");
    if (!placement.copiesLevels)
        return;
    for (int i = 0; i < levelCount(); ++i) {
        const Surface& source = level(i);
        gpu::LockedRect locked;
        // A level that cannot be locked is skipped, and the remaining levels are still copied.
        if (gpu::failed(deviceTexture_->lockRect(static_cast<uint32_t>(i), locked, nullptr, 0)))
            continue;
        copyRows(format(), source.pixels(), source.pitch(), locked.bits, locked.pitch, source.height());
        deviceTexture_->unlockRect(static_cast<uint32_t>(i));
    }
}

void Texture2D::bind(int stage)
{
    if (gpu::Device* d3dDevice = device())
        d3dDevice->setTexture(static_cast<uint32_t>(stage), deviceTexture_.get());
}

void Texture2D::setAsRenderTarget()
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    checkRenderTarget(usage(), deviceTexture_ != nullptr);
    gpu::Surface* surface = nullptr;
    if (gpu::succeeded(deviceTexture_->getSurfaceLevel(0, surface)))
        targetSurface(*d3dDevice, surface);
}

}  // namespace QEL::d3d9
