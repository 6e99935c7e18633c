/*
 * Turns an axis and angle into a unit quaternion and rotates vectors by one directly, without
 * building a matrix.
 */
#include "core/Quaternion.h"

namespace QEL {

Quaternion fromAxisAngle(const Vector3& axis, float angle)
{
    Vector3 u = normalise(axis) * std::sin(angle / 2.0f);
    return {std::cos(angle / 2.0f), u.x, u.y, u.z};
}

Vector3 rotate(const Quaternion& q, const Vector3& v)
{
    Vector3 u{q.x, q.y, q.z};
    // This shortcut for q * v * conjugate(q) holds for unit q; another length would distort the
    // result.
    Vector3 t = cross(u, v);
    return v + 2.0f * q.w * t + 2.0f * cross(u, t);
}

}  // namespace QEL
