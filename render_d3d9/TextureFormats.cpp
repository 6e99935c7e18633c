/*
 * Holds what the 2-D, volume and cube textures share when uploading: the choice of device format,
 * usage and pool, the cube face numbering, the row copy into locked memory and the check that
 * creation succeeded. The choices come from tables indexed by the engine's enumerations, so a
 * table and its enumeration must change together. copyRows works on a single locked image, and
 * volume textures call it once per slice.
 */
#include "render_d3d9/TextureFormats.h"

#include "core/Exception.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace QEL::d3d9 {

namespace {

// Indexed by PixelFormat.
constexpr gpu::Format DeviceFormats[] = {
    gpu::Format::R5G6B5,        gpu::Format::X8R8G8B8, gpu::Format::A8R8G8B8, gpu::Format::R16F,
    gpu::Format::A16B16G16R16F, gpu::Format::DXT1,     gpu::Format::DXT3,     gpu::Format::DXT5,
};

// Indexed by TextureUsage: Static, Dynamic, RenderTarget.
constexpr DeviceUsage DeviceUsages[] = {
    {0, gpu::Pool::Managed, true},
    {gpu::usage::Dynamic, gpu::Pool::Managed, true},
    {gpu::usage::RenderTarget, gpu::Pool::Default, false},
};

// Each pair of engine faces is swapped against the device numbering.
constexpr gpu::CubeFace DeviceFaces[] = {
    gpu::CubeFace::NegativeX, gpu::CubeFace::PositiveX, gpu::CubeFace::NegativeY,
    gpu::CubeFace::PositiveY, gpu::CubeFace::NegativeZ, gpu::CubeFace::PositiveZ,
};

// Takes the table by reference to its array type, so std::size sees the real row count and the
// limit follows the table as it grows.
template <typename Table>
bool inTable(const Table& table, int index)
{
    return index >= 0 && index < static_cast<int>(std::size(table));
}

// The engine keeps a pixel's four halves as alpha, red, green, blue; the device format
// holds red, green, blue, alpha.
void copyHalfFloatRow(const uint8_t* from, uint8_t* to, size_t bytes)
{
    constexpr size_t PixelBytes = 8, HalfBytes = 2;
    // Moves whole pixels only: a row of 20 bytes has 16 copied and the last 4 left alone.
    for (size_t at = 0; at + PixelBytes <= bytes; at += PixelBytes) {
        // Bytes 2-7 (red, green, blue) move to 0-5, then bytes 0-1 (alpha) move to 6-7. Source and
        // destination must not overlap, as memcpy requires.
        std::memcpy(to + at, from + at + HalfBytes, PixelBytes - HalfBytes);
        std::memcpy(to + at + PixelBytes - HalfBytes, from + at, HalfBytes);
    }
}

}  // namespace

gpu::Format deviceFormat(PixelFormat format)
{
    const int index = static_cast<int>(format);
    return inTable(DeviceFormats, index) ? DeviceFormats[index] : gpu::Format::X8R8G8B8;
}

DeviceUsage deviceUsage(TextureUsage usage)
{
    const int index = static_cast<int>(usage);
    return inTable(DeviceUsages, index) ? DeviceUsages[index] : DeviceUsages[0];
}

// There is no range check, so the caller must pass 0-5. Face 0 gives NegativeX and face 1
// PositiveX.
gpu::CubeFace deviceCubeFace(int face)
{
    return DeviceFaces[face];
}

void copyRows(PixelFormat format, const uint8_t* source, int64_t sourcePitch, void* locked, int64_t lockedPitch,
              int rows)
{
    if (source == nullptr || locked == nullptr)
        return;
    // The smaller pitch limits the copy, and a negative locked pitch gives 0 bytes. Pitches of 256
    // and 320 copy 256 bytes per row, while 256 and 128 copy 128.
    const auto rowBytes = static_cast<size_t>(std::clamp(std::min(sourcePitch, lockedPitch), int64_t{0}, sourcePitch));
    auto* destination = static_cast<uint8_t*>(locked);
    for (int r = 0; r < rows; ++r) {
        // Each side advances by its own full pitch, even when fewer bytes are copied, so that rows
        // stay aligned.
        uint8_t* to = destination + r * lockedPitch;
        const uint8_t* from = source + r * sourcePitch;
        if (format == PixelFormat::A16B16G16R16F)
            copyHalfFloatRow(from, to, rowBytes);
        else
            std::memcpy(to, from, rowBytes);
    }
}

// `module` names the calling texture class in the exception, as the check is shared.
void requireDeviceTexture(bool created, const char* module)
{
    if (!created)
        throw Exception(module, "Texture not created",
                        "The device could not create the texture (size, format or memory).");
}

}  // namespace QEL::d3d9
