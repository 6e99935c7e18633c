/*
 * Supplies repeatable pseudo-random values and tiling noise. Everything rests on hashing a seed
 * with integer coordinates, so no state is kept between calls. The tiling comes from wrapping
 * lattice coordinates before they are hashed, while distances use the unwrapped ones.
 */
#include "tools/Noise.h"

#include <algorithm>
#include <cmath>

namespace QEL::tools {

namespace {

uint32_t mixBits(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

uint32_t hash(uint32_t seed, int32_t x, int32_t y, int32_t z)
{
    // Coordinates are mixed in one after another, so (1, 2) and (2, 1) hash differently.
    uint32_t h = mixBits(seed ^ 0x9e3779b9u);
    h = mixBits(h ^ uint32_t(x) * 0x85ebca6bu);
    h = mixBits(h ^ uint32_t(y) * 0xc2b2ae35u);
    return mixBits(h ^ uint32_t(z) * 0x27d4eb2fu);
}

int wrap(int value, int period)
{
    // C++ remainders take the sign of the dividend: -1 with period 8 gives -1, moved up to 7.
    int m = value % period;
    return m < 0 ? m + period : m;
}

float fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

float hashUnit(uint32_t seed, int32_t x, int32_t y, int32_t z)
{
    // 24 bits fit a float exactly, so the result stays below 1; a full 32-bit value could round up
    // to it.
    return float(hash(seed, x, y, z) >> 8) / float(1u << 24);
}

float smoothstep(float edge0, float edge1, float x)
{
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float TileNoise::gradient(float x, float y, int period) const
{
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    auto corner = [&](int dx, int dy) {
        float angle = 6.2831853f * hashUnit(seed_, wrap(x0 + dx, period), wrap(y0 + dy, period));
        return std::cos(angle) * (fx - float(dx)) + std::sin(angle) * (fy - float(dy));
    };
    float u = fade(fx), v = fade(fy);
    float bottom = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * u;
    float top = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * u;
    // The raw noise peaks near 0.707, so the root of 2 stretches it to about -1..1.
    return (bottom + (top - bottom) * v) * 1.4142f;
}

float TileNoise::fractal(float u, float v, int scale, int octaves, float gain) const
{
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    int period = scale;
    for (int octave = 0; octave < octaves; ++octave) {
        sum +=
            weight * TileNoise(seed_ + uint32_t(octave) * 101u).gradient(u * float(period), v * float(period), period);
        total += weight;
        weight *= gain;
        // The period doubles along with the frequency, so every octave still tiles.
        period *= 2;
    }
    return sum / total;
}

float TileNoise::cellBorder(float u, float v, int scale, uint32_t* cell) const
{
    float x = u * float(scale), y = v * float(scale);
    int cx = int(std::floor(x)), cy = int(std::floor(y));
    float nearest = 1e9f, second = 1e9f;
    // Feature points lie anywhere in their cells, so the second nearest may be two cells away.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int gx = cx + dx, gy = cy + dy;
            int wx = wrap(gx, scale), wy = wrap(gy, scale);
            float px = float(gx) + hashUnit(seed_, wx, wy, 1), py = float(gy) + hashUnit(seed_, wx, wy, 2);
            float d = std::hypot(px - x, py - y);
            if (d < nearest) {
                second = nearest;
                nearest = d;
                if (cell)
                    *cell = uint32_t(wy * scale + wx);
            } else if (d < second) {
                second = d;
            }
        }
    return second - nearest;
}

}  // namespace QEL::tools
