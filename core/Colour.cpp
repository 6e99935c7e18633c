/*
 * Blends colours linearly, without limiting t to 0..1, and packs them into one integer.
 */
#include <algorithm>

#include "core/MathUtil.h"

namespace QEL {

Vector4 lerp(const Vector4& a, const Vector4& b, float t)
{
    return (1.0f - t) * a + t * b;
}

namespace {

std::uint32_t channel(float value)
{
    // Clamping first keeps the channel within 8 bits; 0.5 gives 127.
    return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

std::uint32_t toArgb(const Vector4& colour)
{
    return channel(colour.w) << 24 | channel(colour.x) << 16 | channel(colour.y) << 8 | channel(colour.z);
}

}  // namespace QEL
