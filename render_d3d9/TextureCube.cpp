/*
 * Creates a cube texture on the device, copies each face and level into it, binds it and makes one
 * of its faces the render target. upload() must run before the other two have a device texture to
 * work with. Engine face numbers are turned into device faces by deviceCubeFace, and the target
 * checks and switch are shared with the 2-D texture.
 */
#include "render_d3d9/TextureCube.h"

#include "render_d3d9/ModuleState.h"
#include "render_d3d9/Texture2D.h"
#include "render_d3d9/TextureFormats.h"

namespace QEL::d3d9 {

void TextureCube::upload()
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    const DeviceUsage placement = deviceUsage(usage());
    if (!deviceTexture_)
        d3dDevice->createCubeTexture(static_cast<uint32_t>(edgeLength()), static_cast<uint32_t>(levelCount()),
                                     placement.usage, deviceFormat(format()), placement.pool, deviceTexture_);
    requireDeviceTexture(deviceTexture_ != nullptr, "QEL Renderer D3D9 (TextureCube)");
    if (!placement.copiesLevels)
        return;
    for (int f = 0; f < FaceCount; ++f)
        for (int j = 0; j < levelCount(); ++j)
            copyFace(f, j);
}

// Expects a created device texture and a face below FaceCount, both of which upload() ensures. A
// failed lock leaves out this one face and level.
void TextureCube::copyFace(int face, int level)
{
    // The accessor takes the level first, the reverse of this method's parameters; `this->` is
    // needed because the parameter `face` hides it.
    const Surface& source = this->face(level, face);
    const gpu::CubeFace deviceFace = deviceCubeFace(face);
    gpu::LockedRect locked;
    if (gpu::failed(deviceTexture_->lockRect(deviceFace, static_cast<uint32_t>(level), locked, nullptr, 0)))
        return;
    copyRows(format(), source.pixels(), source.pitch(), locked.bits, locked.pitch, source.height());
    deviceTexture_->unlockRect(deviceFace, static_cast<uint32_t>(level));
}

void TextureCube::bind(int stage)
{
    if (gpu::Device* d3dDevice = device())
        d3dDevice->setTexture(static_cast<uint32_t>(stage), deviceTexture_.get());
}

void TextureCube::setAsRenderTarget(int face)
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    // Runs before the face is examined, so a cube of the wrong usage or without a device texture
    // throws even for a face out of range.
    checkRenderTarget(usage(), deviceTexture_ != nullptr);
    gpu::Surface* surface = nullptr;
    // The range test must stay first: deviceCubeFace indexes its table unchecked, and && stops
    // before that call.
    if (face >= 0 && face < FaceCount &&
        gpu::succeeded(deviceTexture_->getCubeMapSurface(deviceCubeFace(face), 0, surface)))
        targetSurface(*d3dDevice, surface);
}

}  // namespace QEL::d3d9
