// What an adapter offers: display modes and device capabilities.
#pragma once

#include "platform/gpu/Formats.h"

#include <cstdint>

namespace QEL::gpu {

enum class DeviceType : uint32_t { Hal = 1, Ref = 2, Sw = 3 };

// Device capability bits, with Direct3D 9's values.
namespace devCaps {
constexpr uint32_t HwRasterization = 0x00080000;  // draws in hardware, not on the CPU
}

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;  // Hz, 0 when unknown
    Format format = Format::Unknown;
    bool operator==(const DisplayMode&) const = default;
};

// Shader versions are encoded as Direct3D 9 encodes them: a stage tag in the high word,
// the major version in bits 8-15 and the minor version in bits 0-7.
constexpr uint32_t vertexShaderVersion(uint32_t major, uint32_t minor)
{
    return 0xFFFE0000u | major << 8 | minor;
}
constexpr uint32_t pixelShaderVersion(uint32_t major, uint32_t minor)
{
    return 0xFFFF0000u | major << 8 | minor;
}
constexpr uint32_t shaderMajor(uint32_t version)
{
    return version >> 8 & 0xFF;
}
constexpr uint32_t shaderMinor(uint32_t version)
{
    return version & 0xFF;
}

struct Caps {
    DeviceType deviceType = DeviceType::Hal;
    uint32_t vertexShaderVersion = 0;
    uint32_t pixelShaderVersion = 0;
    uint32_t maxVertexShaderConst = 0;  // float4 registers
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxVolumeExtent = 0;
    uint32_t maxAnisotropy = 0;
    uint32_t maxTextureBlendStages = 0;
    uint32_t maxSimultaneousTextures = 0;
    uint32_t maxActiveLights = 0;
    uint32_t maxStreams = 0;
    uint32_t maxPrimitiveCount = 0;
    uint32_t maxVertexIndex = 0;
    float maxPointSize = 0;
    uint32_t devCaps = devCaps::HwRasterization;
};

}  // namespace QEL::gpu
