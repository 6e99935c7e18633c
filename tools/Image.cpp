/*
 * Stores the pixels row by row and converts floating-point colours to bytes and packed words.
 */
#include "tools/Image.h"

#include "tools/ContentError.h"

#include <algorithm>
#include <cmath>

namespace QEL::tools {

Image::Image(int width, int height, Colour fill) : width_(width), height_(height)
{
    if (width <= 0 || height <= 0)
        throw ContentError("image size must be positive");
    pixels_.assign(size_t(width) * size_t(height), fill);
}

const Colour& Image::wrapped(int x, int y) const
{
    // The remainder keeps the sign of x, hence the correction below: in a width of 64, -1 becomes
    // 63 and -64 becomes 0.
    x %= width_;
    y %= height_;
    return at(x < 0 ? x + width_ : x, y < 0 ? y + height_ : y);
}

uint8_t toByte(float channel)
{
    // Clamping comes first, as a value beyond 1 would wrap around in the byte.
    return uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

uint32_t toArgb(const Colour& c)
{
    return uint32_t(toByte(c.a)) << 24 | uint32_t(toByte(c.r)) << 16 | uint32_t(toByte(c.g)) << 8 |
           uint32_t(toByte(c.b));
}

Colour mix(const Colour& a, const Colour& b, float t)
{
    // t is not clamped, so values outside 0..1 extrapolate.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace QEL::tools
