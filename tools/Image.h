#pragma once

#include "tools/Recipe.h"

#include <vector>

namespace QEL::tools {

// A picture being generated: floating-point r, g, b, a per pixel, row 0 at the top
// (the row order in which the texture formats store and the engine draws them).
class Image {
public:
    Image(int width, int height, Colour fill = {0.0f, 0.0f, 0.0f, 1.0f});

    int width() const { return width_; }
    int height() const { return height_; }
    Colour& at(int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    const Colour& at(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    // Coordinates wrap around, for seamless textures.
    const Colour& wrapped(int x, int y) const;

private:
    int width_, height_;
    std::vector<Colour> pixels_;
};

// One channel in 0..1 as a byte, rounded and clamped.
uint8_t toByte(float channel);
// 0xAARRGGBB.
uint32_t toArgb(const Colour& colour);

Colour mix(const Colour& a, const Colour& b, float t);

}  // namespace QEL::tools
