#pragma once

#include "tools/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::tools {

// Uncompressed true-colour TGA, rows stored top first (the descriptor says so too,
// for other viewers; the engine takes rows in file order). 24 bits per pixel, or 32
// when withAlpha. Any size: screenshots are TGA too.
std::vector<uint8_t> encodeTga(const Image& image, bool withAlpha);

// The engine's TEXT palette format: magic "TEXT", version 100, width, height, a zero
// word, bits per index, the palette of 0xAARRGGBB words and the index stream packed
// least significant bit first. The palette holds the image's distinct colours (at most
// 256); the index width is the smallest of 1, 2, 4 and 8 bits that can address it.
std::vector<uint8_t> encodeTextTexture(const Image& image);

// Chooses the encoder by the file name: ".qel.texture" → TEXT, ".tga" → TGA (with
// alpha only when some pixel is not opaque). Sizes must be powers of two, as the
// engine's textures require.
void writeTexture(const Image& image, const std::string& path);

// 8-bit RGBA PNG of any size, for pictures that leave the engine: the desktop's icons.
void writePng(const Image& image, const std::string& path);

bool isPowerOfTwo(int value);

}  // namespace QEL::tools
