/*
 * Converts single pixels between their stored layout and a float colour. Decoding and encoding
 * mirror each other format by format: packed formats go through one integer word with shifts and
 * masks, half-float formats through separate 16-bit values. Formats without a case fall to the
 * default branches.
 */
#include "graphics/PixelFormat.h"

#include <cstring>

#include "core/MathUtil.h"

namespace QEL {

namespace {

constexpr float From5Bits = 0.032258064f;  // 1/31
constexpr float From6Bits = 0.015873017f;  // 1/63
constexpr float From8Bits = 0.003921569f;  // 1/255

// Copying bytes allows any alignment of the pixel address; the word is read in the machine's own
// byte order.
template <typename T>
T load(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void store(uint8_t* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

// Out-of-range channels would otherwise spill into their neighbours' bits; NaN becomes 0.
uint32_t quantise(float channel, uint32_t maximum)
{
    // NaN fails the first comparison and so takes the 0 branch.
    float clamped = channel >= 0.0f ? (channel <= 1.0f ? channel : 1.0f) : 0.0f;
    // The cast drops the fraction: 0.5 with maximum 255 is 127.5 and gives 127.
    return static_cast<uint32_t>(clamped * static_cast<float>(maximum));
}

float byteChannel(uint32_t word, int shift)
{
    return static_cast<float>((word >> shift) & 0xFFu) * From8Bits;
}

}  // namespace

// These sizes match the bytes that decodePixel loads and encodePixel stores, so a new format needs
// a case in all three.
int bytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::R5G6B5:
    case PixelFormat::R16F:
        return 2;
    case PixelFormat::X8R8G8B8:
    case PixelFormat::A8R8G8B8:
        return 4;
    case PixelFormat::A16B16G16R16F:
        return 8;
    default:
        return 0;
    }
}

Vector4 decodePixel(PixelFormat format, const uint8_t* pixel)
{
    switch (format) {
    case PixelFormat::R5G6B5: {
        uint16_t word = load<uint16_t>(pixel);
        // For 0x07E0 red and blue are 0 and the green field is 63, which scales to about 1.
        return {static_cast<float>(word >> 11) * From5Bits, static_cast<float>((word >> 5) & 0x3Fu) * From6Bits,
                static_cast<float>(word & 0x1Fu) * From5Bits, 1.0f};
    }
    case PixelFormat::X8R8G8B8: {
        uint32_t word = load<uint32_t>(pixel);
        return {byteChannel(word, 16), byteChannel(word, 8), byteChannel(word, 0), 1.0f};
    }
    case PixelFormat::A8R8G8B8: {
        uint32_t word = load<uint32_t>(pixel);
        return {byteChannel(word, 16), byteChannel(word, 8), byteChannel(word, 0), byteChannel(word, 24)};
    }
    case PixelFormat::R16F:
        // The channels the format lacks read as 0, and alpha as 1.
        return {halfToFloat(load<uint16_t>(pixel)), 0.0f, 0.0f, 1.0f};
    case PixelFormat::A16B16G16R16F:
        return {halfToFloat(load<uint16_t>(pixel + 2)), halfToFloat(load<uint16_t>(pixel + 4)),
                halfToFloat(load<uint16_t>(pixel + 6)), halfToFloat(load<uint16_t>(pixel))};
    default:
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

void encodePixel(PixelFormat format, const Vector4& colour, uint8_t* pixel)
{
    switch (format) {
    case PixelFormat::R5G6B5:
        // Colour (1, 0.5, 0) gives fields 31, 31 and 0, so the word is 0xFBE0. The cast makes
        // store write two bytes; the uncast 32-bit result would overwrite the next pixel.
        store(pixel, static_cast<uint16_t>(quantise(colour.x, 31) << 11 | quantise(colour.y, 63) << 5 |
                                           quantise(colour.z, 31)));
        break;
    case PixelFormat::X8R8G8B8:
        store(pixel,
              0xFF000000u | quantise(colour.x, 255) << 16 | quantise(colour.y, 255) << 8 | quantise(colour.z, 255));
        break;
    case PixelFormat::A8R8G8B8:
        store(pixel, quantise(colour.w, 255) << 24 | quantise(colour.x, 255) << 16 | quantise(colour.y, 255) << 8 |
                         quantise(colour.z, 255));
        break;
    case PixelFormat::R16F:
        store(pixel, floatToHalf(colour.x));
        break;
    case PixelFormat::A16B16G16R16F:
        // Half-float channels skip quantise, so values outside 0 to 1 are not clamped here.
        store(pixel, floatToHalf(colour.w));
        store(pixel + 2, floatToHalf(colour.x));
        store(pixel + 4, floatToHalf(colour.y));
        store(pixel + 6, floatToHalf(colour.z));
        break;
    default:
        break;
    }
}

}  // namespace QEL
