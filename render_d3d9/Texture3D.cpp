/*
 * Creates a volume texture on the device, copies the engine's levels into it slice by slice and
 * binds it to a stage. bind() passes a null texture until upload() has run.
 */
#include "render_d3d9/Texture3D.h"

#include "render_d3d9/ModuleState.h"
#include "render_d3d9/TextureFormats.h"

namespace QEL::d3d9 {

void Texture3D::upload()
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    const DeviceUsage placement = deviceUsage(usage());
    if (!deviceTexture_)
        d3dDevice->createVolumeTexture(static_cast<uint32_t>(width()), static_cast<uint32_t>(height()),
                                       static_cast<uint32_t>(depth()), static_cast<uint32_t>(levelCount()),
                                       placement.usage, deviceFormat(format()), placement.pool, deviceTexture_);
    requireDeviceTexture(deviceTexture_ != nullptr, "QEL Renderer D3D9 (Texture3D)");
    if (!placement.copiesLevels)
        return;
    for (int i = 0; i < levelCount(); ++i) {
        const Volume& source = level(i);
        gpu::LockedBox locked;
        // A failed lock skips this level alone; there is nothing to unlock then.
        if (gpu::failed(deviceTexture_->lockBox(static_cast<uint32_t>(i), locked, nullptr, 0)))
            continue;
        // Source and device slices can be spaced differently, so each side steps by its own pitch:
        // with slice pitches of 4096 and 5120, slice 2 is read at 8192 and written at 10240. The
        // null test must come before the offset is added, because a null base plus an offset would
        // get past the null check in copyRows.
        for (int z = 0; z < source.depth(); ++z)
            if (source.pixels() != nullptr)
                copyRows(format(), source.pixels() + static_cast<ptrdiff_t>(z) * source.slicePitch(), source.rowPitch(),
                         static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(z) * locked.slicePitch,
                         locked.rowPitch, source.height());
        deviceTexture_->unlockBox(static_cast<uint32_t>(i));
    }
}

void Texture3D::bind(int stage)
{
    if (gpu::Device* d3dDevice = device())
        d3dDevice->setTexture(static_cast<uint32_t>(stage), deviceTexture_.get());
}

}  // namespace QEL::d3d9
