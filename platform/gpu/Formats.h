// Pixel and index formats, memory pools and the usage and lock flags of resources, with
// Direct3D 9's numeric codes.
#pragma once

#include <cstdint>

namespace QEL::gpu {

constexpr uint32_t fourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

// Colour formats name their channels from the most significant bit of a little-endian
// word: A8R8G8B8 is stored as the bytes B, G, R, A.
enum class Format : uint32_t {
    Unknown = 0,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    L8 = 50,
    D32 = 71,
    D24S8 = 75,
    D24X8 = 77,
    D16 = 80,
    Index16 = 101,
    Index32 = 102,
    R16F = 111,
    A16B16G16R16F = 113,
    R32F = 114,
    A32B32G32R32F = 116,
    DXT1 = fourCC('D', 'X', 'T', '1'),
    DXT3 = fourCC('D', 'X', 'T', '3'),
    DXT5 = fourCC('D', 'X', 'T', '5'),
};

enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMem = 2, Scratch = 3 };

namespace usage {
inline constexpr uint32_t RenderTarget = 1;
inline constexpr uint32_t DepthStencil = 2;
inline constexpr uint32_t WriteOnly = 8;
inline constexpr uint32_t Dynamic = 0x200;
}  // namespace usage

namespace lock {
inline constexpr uint32_t ReadOnly = 0x10;
inline constexpr uint32_t NoOverwrite = 0x1000;
inline constexpr uint32_t Discard = 0x2000;
}  // namespace lock

enum class CubeFace : uint32_t {
    PositiveX = 0,
    NegativeX = 1,
    PositiveY = 2,
    NegativeY = 3,
    PositiveZ = 4,
    NegativeZ = 5,
};

// 0 none, 1 non-maskable, 2..16 samples per pixel.
enum class MultisampleType : uint32_t { None = 0, NonMaskable = 1 };

constexpr MultisampleType samples(uint32_t count)
{
    return static_cast<MultisampleType>(count);
}

struct SurfaceDesc {
    Format format = Format::Unknown;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    MultisampleType multiSampleType = MultisampleType::None;
    uint32_t width = 0, height = 0;
};

struct VolumeDesc {
    Format format = Format::Unknown;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t width = 0, height = 0, depth = 0;
};

struct BufferDesc {
    Format format = Format::Unknown;  // Index16 or Index32 for index buffers
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t length = 0;  // bytes
};

}  // namespace QEL::gpu
