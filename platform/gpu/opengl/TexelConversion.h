// Texels rearranged between the Direct3D layout of the system copies and the layout an ES
// context takes (see TexelConversion in GLTables.h).
#pragma once

#include "platform/gpu/LevelStorage.h"
#include "platform/gpu/opengl/GLTables.h"

#include <cstdint>
#include <span>
#include <vector>

namespace QEL::gpu::gl {

// The texels of `area` of `level` as the GL takes them for `conversion`, tightly packed.
std::vector<uint8_t> convertedTexels(TexelConversion conversion, const LevelStorage& level, const Box& area);

// How a render target of the format is read into its Direct3D layout: as the format
// itself, as R, G, B, A bytes to swap into B, G, R, A, or not at all (ES reads only
// R, G, B, A bytes and floats).
enum class ReadBack { Direct, Rgba8, Unavailable };
ReadBack readBackWay(const TextureFormat& format, bool es);
// R, G, B, A bytes turned, in place, into B, G, R, A (Direct3D's order) or back.
void swapRedAndBlue(std::span<uint8_t> pixels);

}  // namespace QEL::gpu::gl
