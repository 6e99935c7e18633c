/*
 * Maps pixel formats to their storage sizes through one switch, from which the colour test, row
 * pitch and row count all derive. A format the switch doesn't list, such as an index format, comes
 * back with zero bytes, which gives it a zero pitch and makes it fail the colour test.
 */
#include "platform/gpu/FormatInfo.h"

#include <algorithm>
#include <bit>

namespace QEL::gpu {

FormatInfo formatInfo(Format format)
{
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        return {4, false, false};
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
        return {2, false, false};
    case Format::A8:
    case Format::L8:
        return {1, false, false};
    case Format::R16F:
        return {2, false, false};
    case Format::R32F:
        return {4, false, false};
    case Format::A16B16G16R16F:
        return {8, false, false};
    case Format::A32B32G32R32F:
        return {16, false, false};
    case Format::DXT1:
        return {8, true, false};
    case Format::DXT3:
    case Format::DXT5:
        return {16, true, false};
    case Format::D16:
        return {2, false, true};
    case Format::D24S8:
    case Format::D24X8:
    case Format::D32:
        return {4, false, true};
    default:
        return {};
    }
}

bool isColorFormat(Format format)
{
    const FormatInfo info = formatInfo(format);
    return info.blockBytes > 0 && !info.depth;
}

uint32_t rowPitch(Format format, uint32_t width)
{
    const FormatInfo info = formatInfo(format);
    // Partial blocks round up: a DXT1 row 5 texels wide takes (5 + 3) / 4 = 2 blocks, so 16 bytes.
    return (info.compressed ? (width + 3) / 4 : width) * info.blockBytes;
}

uint32_t rowCount(Format format, uint32_t height)
{
    return formatInfo(format).compressed ? (height + 3) / 4 : height;
}

uint32_t fullChainLevels(uint32_t width, uint32_t height, uint32_t depth)
{
    // The bit width of the largest side counts its halvings down to 1, plus the first level: 5
    // gives 3 levels (5, 2, 1). The 1u makes all-zero sizes give one level.
    return static_cast<uint32_t>(std::bit_width(std::max({width, height, depth, 1u})));
}

}  // namespace QEL::gpu
