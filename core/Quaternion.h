#pragma once

#include "core/Vector3.h"

namespace QEL {

// A rotation, stored scalar part first; rotation quaternions are unit length.
struct Quaternion {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const Quaternion&) const = default;
};

// The axis is normalised here and must not be zero; the angle is in radians.
Quaternion fromAxisAngle(const Vector3& axis, float angle);

// Equals v multiplied by fromQuaternion(q).
Vector3 rotate(const Quaternion& q, const Vector3& v);

}  // namespace QEL
