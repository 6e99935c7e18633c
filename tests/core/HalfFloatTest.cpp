/*
 * Checks the conversion between 32-bit floats and 16-bit halves, first with chosen values in each
 * direction and then with all finite halves. Going to half cuts off surplus bits instead of
 * rounding, so going to float and back must return the same bits.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/MathUtil.h"

namespace QEL {
namespace {

// Comparing bits tells -0 from 0 and lets NaN equal itself, which comparing floats would not.
std::uint32_t bitsOf(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}

// Below 2^-14 a half counts in steps of 2^-24: 2^-15 is 512 steps, 0x0200, and 2^-15 * (1 + 1/2 +
// 1/512) is 512 + 256 + 1 = 769, 0x0301. Half a step, 2^-25, is cut to zero but keeps its sign.
TEST(HalfFloat, FloatToHalfTruncates)
{
    const float denormal = std::numeric_limits<float>::denorm_min();
    const struct {
        float value;
        std::uint16_t half;
    } cases[] = {
        {1.0f, 0x3c00},
        {-2.0f, 0xc000},
        {1.0f + 0x1p-10f, 0x3c01},
        {1.0f + 0x1p-11f, 0x3c00},  // between two halves: truncated, not rounded
        {1.0f + 0x1p-10f - 0x1p-23f, 0x3c00},
        {65504.0f, 0x7bff},  // largest half
        {65536.0f, 0x7c00},
        {1e30f, 0x7c00},
        {-1e30f, 0xfc00},
        {std::numeric_limits<float>::infinity(), 0x7c00},
        {std::numeric_limits<float>::quiet_NaN(), 0x7c01},
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {denormal, 0x0000},
        {-denormal, 0x8000},
        {0x1p-14f, 0x0400},  // smallest normal half
        {0x1p-15f, 0x0200},  // E = -15: half denormal
        {0x1p-15f * (1.0f + 0x1p-1f + 0x1p-9f), 0x0301},
        {0x1p-24f, 0x0001},  // E = -24: smallest half denormal
        {0x1p-25f, 0x0000},
        {-0x1p-25f, 0x8000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(floatToHalf(c.value), c.half) << c.value;
}

TEST(HalfFloat, HalfToFloatDecodesEveryClass)
{
    const struct {
        std::uint16_t half;
        std::uint32_t floatBits;
    } cases[] = {
        {0x3c00, bitsOf(1.0f)},     {0xc000, bitsOf(-2.0f)},    {0x0000, bitsOf(0.0f)},
        {0x8000, bitsOf(-0.0f)},    {0x0001, bitsOf(0x1p-24f)}, {0x83ff, bitsOf(-1023.0f * 0x1p-24f)},
        {0x7bff, bitsOf(65504.0f)}, {0x7c00, 0x7f800000},       {0xfc00, 0xff800000},
        {0x7e00, 0x7f800001},  // any NaN becomes the float with mantissa 1
        {0xfc01, 0xff800001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bitsOf(halfToFloat(c.half)), c.floatBits) << std::hex << c.half;
}

TEST(HalfFloat, EveryFiniteHalfSurvivesTheRoundTrip)
{
    // The counter is wider than 16 bits because a 16-bit one would wrap to 0 and never reach the
    // end.
    for (std::uint32_t h = 0; h < 0x10000; ++h) {
        // Infinities and NaNs are skipped; a NaN does not keep its mantissa, so 0x7e00 would come
        // back as 0x7c01.
        if ((h & 0x7c00) == 0x7c00)
            continue;
        ASSERT_EQ(floatToHalf(halfToFloat(static_cast<std::uint16_t>(h))), h) << std::hex << h;
    }
}

}  // namespace
}  // namespace QEL
