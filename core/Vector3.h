/*
 * Supplies the vector arithmetic the rest of the geometry code builds on. The compound operators
 * change their left operand, and the binary ones run them on a by-value copy, so the caller's
 * vectors stay as they were. normalise goes through withLength, length and dot in turn.
 */
#pragma once

#include <cmath>

namespace QEL {

// A point or direction in world units; every geometric computation uses floats.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3& operator+=(const Vector3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Compares the floats exactly, with no tolerance, so a component that is NaN makes a vector
    // unequal even to itself.
    bool operator==(const Vector3&) const = default;
};

inline Vector3 operator+(Vector3 a, const Vector3& b)
{
    return a += b;
}
inline Vector3 operator-(Vector3 a, const Vector3& b)
{
    return a -= b;
}
inline Vector3 operator-(const Vector3& v)
{
    return {-v.x, -v.y, -v.z};
}
inline Vector3 operator*(Vector3 v, float s)
{
    return v *= s;
}
inline Vector3 operator*(float s, Vector3 v)
{
    return v *= s;
}
inline Vector3 operator/(const Vector3& v, float s)
{
    return {v.x / s, v.y / s, v.z / s};
}

inline float dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vector3 cross(const Vector3& a, const Vector3& b)
{
    // Swapping the operands flips the sign: x cross y is +z, y cross x is -z. Parallel vectors
    // give zero.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float length(const Vector3& v)
{
    return std::sqrt(dot(v, v));
}

// Unchecked: a zero vector gives non-finite components, as callers never pass one.
inline Vector3 withLength(const Vector3& v, float newLength)
{
    // For (3, 4, 0) and a new length of 10 the factor is 10 / 5 = 2, giving (6, 8, 0).
    return v * (newLength / length(v));
}
inline Vector3 normalise(const Vector3& v)
{
    return withLength(v, 1.0f);
}

}  // namespace QEL
