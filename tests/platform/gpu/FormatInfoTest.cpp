/*
 * Checks the size arithmetic of texture formats against hand-worked values: bytes per row, rows
 * per level, mip chain lengths and level sizes.
 */
#include "platform/gpu/FormatInfo.h"

#include <gtest/gtest.h>

namespace QEL::gpu {
namespace {

struct PitchCase {
    Format format;
    uint32_t width, height;
    uint32_t pitch, rows;
};

TEST(FormatInfo, RowPitchAndRowCountFollowTexelOrBlockSize)
{
    // DXT1 packs 4x4 texels into 8 bytes: 16 wide is 4 blocks, so 32 bytes, and 16 high is 4 rows.
    // An unknown format has pitch 0 but keeps its height.
    const PitchCase cases[] = {
        {Format::A8R8G8B8, 256, 256, 1024, 256},
        {Format::R5G6B5, 3, 5, 6, 5},
        {Format::A16B16G16R16F, 2, 2, 16, 2},
        {Format::DXT1, 16, 16, 32, 4},
        {Format::DXT1, 2, 2, 8, 1},  // a level smaller than a block still takes one
        {Format::DXT5, 8, 4, 32, 1},
        {Format::Unknown, 8, 8, 0, 8},
    };
    for (const PitchCase& c : cases) {
        EXPECT_EQ(rowPitch(c.format, c.width), c.pitch) << static_cast<uint32_t>(c.format);
        EXPECT_EQ(rowCount(c.format, c.height), c.rows) << static_cast<uint32_t>(c.format);
    }
}

TEST(FormatInfo, MipChainsHalveDownToOne)
{
    EXPECT_EQ(fullChainLevels(256, 256), 9u);
    EXPECT_EQ(fullChainLevels(128, 128), 8u);
    EXPECT_EQ(fullChainLevels(8, 8, 8), 4u);
    EXPECT_EQ(fullChainLevels(640, 1), 10u);
    EXPECT_EQ(levelSize(640, 9), 1u);
    EXPECT_EQ(levelSize(5, 1), 2u);
    // Level 40 exceeds the width of a 32-bit value, where a plain shift is undefined in C++.
    EXPECT_EQ(levelSize(5, 40), 1u);
}

}  // namespace
}  // namespace QEL::gpu
