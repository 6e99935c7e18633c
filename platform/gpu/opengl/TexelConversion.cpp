#include "platform/gpu/opengl/TexelConversion.h"

#include "platform/gpu/FormatInfo.h"

#include <cstring>
#include <utility>

namespace QEL::gpu::gl {

namespace {

constexpr uint16_t halfOne = 0x3C00;

uint32_t convertedSize(TexelConversion conversion, uint32_t sourceSize)
{
    switch (conversion) {
    case TexelConversion::HalfRed:
        return 8;
    case TexelConversion::FloatRed:
        return 16;
    default:
        return sourceSize;
    }
}

uint16_t load16(const uint8_t* at)
{
    uint16_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void store16(uint8_t* at, uint16_t value)
{
    std::memcpy(at, &value, sizeof value);
}

// One texel from `in` (Direct3D's layout) to `out` (the GL's).
void convertTexel(TexelConversion conversion, const uint8_t* in, uint8_t* out)
{
    switch (conversion) {
    case TexelConversion::Bgra8:
    case TexelConversion::Bgrx8:
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = conversion == TexelConversion::Bgrx8 ? 0xFF : in[3];
        return;
    case TexelConversion::Argb1555:
    case TexelConversion::Xrgb1555: {
        const uint16_t v = load16(in);
        const uint16_t alpha = conversion == TexelConversion::Xrgb1555 ? 1 : v >> 15;
        store16(out, static_cast<uint16_t>((v << 1) | alpha));
        return;
    }
    case TexelConversion::Argb4444: {
        const uint16_t v = load16(in);
        store16(out, static_cast<uint16_t>((v << 4) | (v >> 12)));
        return;
    }
    case TexelConversion::HalfRed:
        std::memcpy(out, in, 2);
        for (int c = 1; c < 4; ++c)
            store16(out + 2 * c, halfOne);
        return;
    case TexelConversion::FloatRed: {
        const float one = 1;
        std::memcpy(out, in, 4);
        for (int c = 1; c < 4; ++c)
            std::memcpy(out + 4 * c, &one, 4);
        return;
    }
    case TexelConversion::None:
        return;
    }
}

}  // namespace

std::vector<uint8_t> convertedTexels(TexelConversion conversion, const LevelStorage& level, const Box& area)
{
    const uint32_t inSize = formatInfo(level.format()).blockBytes;
    const uint32_t outSize = convertedSize(conversion, inSize);
    const uint32_t width = area.right - area.left;
    std::vector<uint8_t> out(static_cast<std::size_t>(width) * (area.bottom - area.top) * (area.back - area.front) *
                             outSize);
    uint8_t* to = out.data();
    for (uint32_t z = area.front; z < area.back; ++z)
        for (uint32_t y = area.top; y < area.bottom; ++y) {
            const uint8_t* from = level.bytes().data() + static_cast<std::size_t>(z) * level.slicePitch() +
                                  static_cast<std::size_t>(y) * level.rowPitch() +
                                  static_cast<std::size_t>(area.left) * inSize;
            for (uint32_t x = 0; x < width; ++x, from += inSize, to += outSize)
                convertTexel(conversion, from, to);
        }
    return out;
}

ReadBack readBackWay(const TextureFormat& format, bool es)
{
    switch (format.conversion) {
    case TexelConversion::Bgra8:
    case TexelConversion::Bgrx8:
        return ReadBack::Rgba8;
    case TexelConversion::None:
        return !es || (format.format == GL_RGBA && format.type == GL_FLOAT) ? ReadBack::Direct : ReadBack::Unavailable;
    default:
        return ReadBack::Unavailable;
    }
}

void swapRedAndBlue(std::span<uint8_t> pixels)
{
    for (std::size_t at = 0; at + 3 < pixels.size(); at += 4)
        std::swap(pixels[at], pixels[at + 2]);
}

}  // namespace QEL::gpu::gl
