/*
 * Builds a plane as a unit normal n with w = dot(n, p0); (0,0,0), (1,0,0), (0,1,0) give the normal
 * +z.
 */
#include "core/MathUtil.h"

namespace QEL {

Vector4 planeFromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    Vector3 u = normalise(p2 - p0);
    Vector3 v = normalise(p2 - p1);
    Vector3 n = normalise(cross(u, v));
    return toVector4(n, dot(n, p0));
}

float signedDistance(const Vector4& plane, const Vector3& point)
{
    return dot(plane.xyz(), point) - plane.w;
}

}  // namespace QEL
