#pragma once

#include <cstdint>

#include "core/Vector3.h"
#include "core/Vector4.h"

namespace QEL {

// acos(-1) as a float. Degrees are converted with PI / 180.
inline constexpr float PI = 3.14159265358979323846f;

// Colours are Vector4 (r, g, b, a) with components nominally in 0..1.
Vector4 lerp(const Vector4& a, const Vector4& b, float t);
// Clamps each component to 0..1 and packs 0xAARRGGBB, truncating c * 255.
std::uint32_t toArgb(const Vector4& colour);

// Half floats: 1 sign bit, 5 exponent bits (bias 15), 10 mantissa bits.
float halfToFloat(std::uint16_t half);
// Truncates: mantissa bits that do not fit are dropped, never rounded.
std::uint16_t floatToHalf(float value);

// Plane (n, d) through three points, with the normal along (p2 - p0) x (p2 - p1).
Vector4 planeFromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2);
// n . point - d: positive on the side the normal points to.
float signedDistance(const Vector4& plane, const Vector3& point);

}  // namespace QEL
