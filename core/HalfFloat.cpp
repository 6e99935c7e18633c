/*
 * Converts between 16-bit and 32-bit floats by moving the sign, exponent and mantissa bits, with
 * the special ranges handled apart.
 */
#include "core/BitCast.h"

#include "core/MathUtil.h"

namespace QEL {

namespace {

constexpr std::uint32_t halfExponentMask = 0x7c00;
constexpr std::uint32_t halfMantissaMask = 0x03ff;

}  // namespace

float halfToFloat(std::uint16_t half)
{
    const std::uint32_t sign = std::uint32_t(half & 0x8000) << 16;
    const std::uint32_t exponent = (half & halfExponentMask) >> 10;
    const std::uint32_t mantissa = half & halfMantissaMask;
    if (exponent == 0) {
        // Exponent 0 means zero or a denormal, worth mantissa * 2^-24.
        float magnitude = static_cast<float>(mantissa) * 0x1p-24f;
        return sign ? -magnitude : magnitude;
    }
    if (exponent == 31)
        return bitCast<float>(sign | 0x7f800000u | (mantissa ? 1u : 0u));
    // 112 is the difference of the biases, 127 - 15: 0x3c00 has exponent 15, which becomes 127 and
    // reads as 1.0.
    return bitCast<float>(sign | (exponent + 112) << 23 | mantissa << 13);
}

std::uint16_t floatToHalf(float value)
{
    const std::uint32_t bits = bitCast<std::uint32_t>(value);
    const std::uint32_t sign = (bits >> 16) & 0x8000;
    const int biased = static_cast<int>((bits >> 23) & 0xff);
    const std::uint32_t mantissa = bits & 0x007fffff;
    const int exponent = biased - 127;
    // Zeros, float denormals and anything below the smallest half denormal stay a
    // signed zero.
    std::uint32_t half = sign;
    // A NaN keeps one mantissa bit, or it would turn into infinity. Magnitudes from 65536 up
    // become infinity. Below exponent -14 the implicit leading 1 is written out and shifted: 2^-24
    // gives 0x800000 >> 23 = 1.
    if (biased == 255)
        half = sign | halfExponentMask | (mantissa ? 1u : 0u);
    else if (exponent > 15)
        half = sign | halfExponentMask;
    else if (exponent >= -14)
        half = sign | std::uint32_t(exponent + 15) << 10 | mantissa >> 13;
    else if (exponent >= -24)
        half = sign | (0x00800000u | mantissa) >> (-1 - exponent);
    return static_cast<std::uint16_t>(half);
}

}  // namespace QEL
