// Plain value types shared by the device, its resources and both backends, laid out as
// Direct3D 9 lays them out so that callers can fill them field by field.
#pragma once

#include <cstdint>

namespace QEL::gpu {

// Outcome of a call. Only Ok is success; the failure codes carry Direct3D 9's numbers so
// that a caller logging them prints familiar values.
enum class Result : uint32_t {
    Ok = 0,
    InvalidCall = 0x8876086C,
    NotAvailable = 0x8876086A,
    OutOfVideoMemory = 0x8876017C,
    OutOfMemory = 0x8007000E,
    DeviceLost = 0x88760868,
};

constexpr bool succeeded(Result result)
{
    return result == Result::Ok;
}
constexpr bool failed(Result result)
{
    return result != Result::Ok;
}

// A colour packed as 0xAARRGGBB.
using Color = uint32_t;

constexpr Color argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

// A colour with float components, 1.0 being full intensity (values may exceed 1).
struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ColorValue&) const = default;
};

struct Vector {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector&) const = default;
};

// Row-major 4x4 matrix used with row vectors (v' = v * M): translation sits in m[3][0..2].
struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    bool operator==(const Matrix&) const = default;
};

// Pixel rectangle, right and bottom exclusive, row 0 at the top.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

// Texel box of a volume, right, bottom and back exclusive.
struct Box {
    uint32_t left = 0, top = 0, right = 0, bottom = 0, front = 0, back = 0;
    bool operator==(const Box&) const = default;
};

// Memory handed out by a lock: row r of the locked area starts at bits + r * pitch.
struct LockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct LockedBox {
    int32_t rowPitch = 0;
    int32_t slicePitch = 0;
    void* bits = nullptr;
};

// The area of the render target drawn to; y counts from the top. minZ..maxZ maps depth.
struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
    bool operator==(const Viewport&) const = default;
};

}  // namespace QEL::gpu
