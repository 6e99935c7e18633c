#pragma once

#include "core/Vector3.h"

namespace QEL {

// A homogeneous point, a plane (a, b, c, d) or a colour (r, g, b, a) in x, y, z, w.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    Vector4& operator+=(const Vector4& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    Vector4& operator-=(const Vector4& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
        return *this;
    }
    Vector4& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    bool operator==(const Vector4&) const = default;

    Vector3 xyz() const { return {x, y, z}; }
};

inline Vector4 operator+(Vector4 a, const Vector4& b)
{
    return a += b;
}
inline Vector4 operator-(Vector4 a, const Vector4& b)
{
    return a -= b;
}
inline Vector4 operator*(Vector4 v, float s)
{
    return v *= s;
}
inline Vector4 operator*(float s, Vector4 v)
{
    return v *= s;
}

inline Vector4 toVector4(const Vector3& v, float w)
{
    return {v.x, v.y, v.z, w};
}

}  // namespace QEL
