// Sizes of the pixel formats: how many bytes a row of a level takes and how many rows of
// blocks it has (block-compressed formats store 4x4 texels per block).
#pragma once

#include "platform/gpu/Formats.h"

#include <cstdint>

namespace QEL::gpu {

struct FormatInfo {
    uint32_t blockBytes = 0;  // bytes per texel, or per 4x4 block when `compressed`; 0 unknown
    bool compressed = false;
    bool depth = false;
};

FormatInfo formatInfo(Format format);
bool isColorFormat(Format format);

// Bytes from one row (of texels, or of blocks) to the next in a tightly packed level.
uint32_t rowPitch(Format format, uint32_t width);
// Rows of texels, or of blocks, in a level of that height.
uint32_t rowCount(Format format, uint32_t height);
// Size of level `level` of a chain whose level 0 is `size`, never below 1.
constexpr uint32_t levelSize(uint32_t size, uint32_t level)
{
    const uint32_t shifted = level < 32 ? size >> level : 0;
    return shifted > 0 ? shifted : 1;
}
// Levels of a full chain down to 1x1x1.
uint32_t fullChainLevels(uint32_t width, uint32_t height, uint32_t depth = 1);

}  // namespace QEL::gpu
