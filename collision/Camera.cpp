/*
 * Turns a viewer's axes and lens into view and projection matrices, and tests spheres and boxes
 * against the volume they enclose. The setters only store values, and matrices are rebuilt when
 * asked for. Culling reads nothing but the planes, so a moved camera needs updateFrustum() before
 * the visibility tests reflect it.
 */
#include "collision/Camera.h"

#include <cmath>

#include "core/MathUtil.h"
#include "core/Quaternion.h"

namespace QEL {

std::array<Vector4, 6> Camera::filledPlanes()
{
    std::array<Vector4, 6> filled;
    // Until the first updateFrustum(), six copies of the plane y = 0 stand in, so points at or
    // above that height count as inside.
    filled.fill({0.0f, 1.0f, 0.0f, 0.0f});
    return filled;
}

void Camera::setPerspective(float fovDegrees, float aspectRatio, float nearDistance, float farDistance)
{
    fov = fovDegrees;
    aspect = aspectRatio;
    near = nearDistance;
    far = farDistance;
    perspective = true;
}

void Camera::setOrthographic(float height, float width, float nearDistance, float farDistance)
{
    orthoHeight = height;
    orthoWidth = width;
    near = nearDistance;
    far = farDistance;
    perspective = false;
}

void Camera::setFrame(const Vector3& newPosition, const Vector3& newRight, const Vector3& newUp,
                      const Vector3& newForward)
{
    position = newPosition;
    right = newRight;
    up = newUp;
    forward = newForward;
}

void Camera::lookAt(const Vector3& eye, const Vector3& target, const Vector3& upHint, float roll)
{
    position = eye;
    forward = normalise(target - eye);
    // The hint must not be parallel to the viewing direction, nor the eye equal the target, or a
    // zero vector would be normalised.
    right = normalise(cross(upHint, forward));
    up = cross(forward, right);
    const Quaternion q = fromAxisAngle(forward, roll);
    up = rotate(q, up);
    right = rotate(q, right);
}

const Matrix4& Camera::viewMatrix()
{
    // For row vectors the axes form the columns, and the last row moves the eye to the origin.
    view = Matrix4{{right.x, up.x, forward.x, 0.0f, right.y, up.y, forward.y, 0.0f, right.z, up.z, forward.z, 0.0f,
                    -dot(position, right), -dot(position, up), -dot(position, forward), 1.0f}};
    return view;
}

const Matrix4& Camera::projectionMatrix()
{
    Matrix4 p;
    p(3, 3) = 0.0f;
    if (perspective) {
        // Uses tan(x + 90 degrees) = -cot(x); a field of view of 90 degrees gives 1.
        const float ys = -std::tan(PI * fov / 360.0f + PI / 2.0f);  // cot(fov / 2)
        p(0, 0) = ys / aspect;
        p(1, 1) = ys;
        p(2, 2) = far / (far - near);
        p(2, 3) = 1.0f;
        p(3, 2) = -far * near / (far - near);
    } else {
        p(0, 0) = 2.0f / orthoWidth;
        p(1, 1) = 2.0f / orthoHeight;
        // Depth becomes (z - near) / (far - near), linear because w stays 1.
        p(2, 2) = 1.0f / (far - near);
        p(3, 2) = near / (near - far);
        p(3, 3) = 1.0f;
    }
    projection = p;
    return projection;
}

const Matrix4& Camera::viewProjection()
{
    viewProjectionMatrix = multiply(viewMatrix(), projectionMatrix());
    return viewProjectionMatrix;
}

void Camera::updateFrustum()
{
    Matrix4 inverse = viewProjection();
    invert(inverse);
    static constexpr float deviceCorners[8][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0},
                                                  {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
    for (int i = 0; i < 8; ++i) {
        const Vector4 p = transform({deviceCorners[i][0], deviceCorners[i][1], deviceCorners[i][2], 1.0f}, inverse);
        // The inverse projection leaves w different from 1, so dividing by it gives the world
        // position.
        corners[i] = p.xyz() / p.w;
    }
    // Each triple is ordered so that the normal points into the frustum.
    static constexpr int triples[6][3] = {{0, 1, 2}, {6, 7, 5}, {2, 6, 4}, {7, 3, 5}, {2, 3, 6}, {1, 0, 4}};
    for (int k = 0; k < 6; ++k) {
        const Vector4 plane = planeFromPoints(corners[triples[k][0]], corners[triples[k][1]], corners[triples[k][2]]);
        // Unit normals make signedDistance() a true length, which sphereVisibility() compares with
        // a radius. The planes follow the order of FrustumPlane.
        planes[k] = plane * (1.0f / length(plane.xyz()));
    }
}

bool Camera::sphereVisibility(const Vector3& centre, float radius) const
{
    for (const Vector4& plane : planes) {
        const float distance = signedDistance(plane, centre);
        // A sphere that just touches a plane from outside counts as visible, without trying the
        // remaining planes.
        if (distance <= -radius)
            return distance == -radius;
    }
    return true;
}

bool Camera::boxVisibility(const Matrix4& m, const Vector3& lo, const Vector3& hi) const
{
    unsigned commonOutside = 0x3f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        const Vector3 world = transformPoint(corner, m);
        unsigned outcode = 0;
        for (int k = 0; k < 6; ++k) {
            if (signedDistance(planes[k], world) < 0.0f)
                outcode |= 1u << k;
        }
        if (outcode == 0)
            return true;
        // Keeps the planes that have had every corner so far outside. Outcodes 0x04 and 0x08 leave
        // 0, so a box straddling a corner of the view is kept although no vertex is inside.
        commonOutside &= outcode;
    }
    return commonOutside == 0;
}

}  // namespace QEL
