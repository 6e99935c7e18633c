#pragma once

#include "graphics/PixelFormat.h"
#include "platform/gpu/Formats.h"

namespace QEL::d3d9 {

// The device format of a pixel format; X8R8G8B8 for an unknown one.
gpu::Format deviceFormat(PixelFormat format);

// How a texture of one engine usage lives on the device.
struct DeviceUsage {
    uint32_t usage;
    gpu::Pool pool;
    bool copiesLevels;  // render targets are filled by drawing, never from system memory
};

// Unknown usages are treated as static.
DeviceUsage deviceUsage(TextureUsage usage);

// The device face of engine cube face 0-5 (negative x, positive x, ... positive z).
gpu::CubeFace deviceCubeFace(int face);

// Copies `rows` rows of `sourcePitch` bytes each from system memory into locked memory,
// clipped to the locked pitch so a narrower device level is never overrun, in the device
// format's memory order.
void copyRows(PixelFormat format, const uint8_t* source, int64_t sourcePitch, void* locked, int64_t lockedPitch,
              int rows);

// Throws "Texture not created" unless the device made the texture that upload asked for.
void requireDeviceTexture(bool created, const char* module);

}  // namespace QEL::d3d9
