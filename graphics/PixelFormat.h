#pragma once

#include <cstdint>

#include "core/Vector4.h"

namespace QEL {

// Pixel layouts of surfaces and volumes. The render module maps each value to a device format.
enum class PixelFormat : int32_t {
    R5G6B5 = 0,         // 16-bit word: red 15-11, green 10-5, blue 4-0
    X8R8G8B8 = 1,       // 32-bit word 0xXXRRGGBB; X written as 0xFF
    A8R8G8B8 = 2,       // 32-bit word 0xAARRGGBB
    R16F = 3,           // one half float (red)
    A16B16G16R16F = 4,  // four half floats in memory order alpha, red, green, blue
    DXT1 = 5,           // block-compressed formats have no system-memory pixels
    DXT3 = 6,
    DXT5 = 7,
};

enum class TextureUsage : int32_t {
    Static = 0,
    Dynamic = 1,
    RenderTarget = 2,
};

// 0 for the compressed formats and unknown values.
int bytesPerPixel(PixelFormat format);

// Converts one pixel at `pixel` to a colour (r, g, b, a); unknown formats read (0, 0, 0, 1).
Vector4 decodePixel(PixelFormat format, const uint8_t* pixel);

// Stores a colour; channels of the 8- and 5/6-bit formats are clamped to 0..1 and
// truncated. Unknown formats write nothing.
void encodePixel(PixelFormat format, const Vector4& colour, uint8_t* pixel);

}  // namespace QEL
