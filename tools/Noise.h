#pragma once

#include <cstdint>

namespace QEL::tools {

// Deterministic integer hash → [0, 1); the same inputs give the same value on every
// machine, so generated content never changes between builds.
float hashUnit(uint32_t seed, int32_t x, int32_t y = 0, int32_t z = 0);

// Gradient noise that tiles: the lattice wraps with the given period, so a texture
// sampled over one period repeats without seams.
class TileNoise {
public:
    explicit TileNoise(uint32_t seed) : seed_(seed) {}

    // About -1..1; x and y in lattice units.
    float gradient(float x, float y, int period) const;

    // Octaves of gradient noise over texture coordinates u, v in 0..1: the first octave
    // has `scale` lattice cells per tile, each next one twice as many, weighted by
    // gain^octave. Normalised to about -1..1.
    float fractal(float u, float v, int scale, int octaves, float gain) const;

    // Cellular pattern over u, v in 0..1 with scale × scale jittered feature points:
    // the distance from the nearest cell border (second-nearest minus nearest feature
    // distance), in cell units; also the nearest cell's id through `cell`.
    float cellBorder(float u, float v, int scale, uint32_t* cell = nullptr) const;

private:
    uint32_t seed_;
};

float smoothstep(float edge0, float edge1, float x);

}  // namespace QEL::tools
