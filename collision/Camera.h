#pragma once

#include <array>

#include "core/Matrix4.h"
#include "core/Vector3.h"
#include "core/Vector4.h"

namespace QEL {

// The viewer's frame and lens, with view and projection matrices for row vectors,
// left-handed, depth 0..1, and the view frustum for culling. The render device makes
// cameras and supplies the two operations that hand the matrices to it.
class Camera {
public:
    enum FrustumPlane { NearPlane, FarPlane, LeftPlane, RightPlane, TopPlane, BottomPlane };

    virtual ~Camera() = default;
    virtual void applyProjection() = 0;
    virtual void applyView() = 0;

    float fov = 45.0f;  // full vertical angle in degrees
    float aspect = 4.0f / 3.0f;
    float near = 1.0f;
    float far = 1000.0f;
    float orthoHeight = 8.0f / 3.0f;
    float orthoWidth = 2.0f;
    bool perspective = true;

    Vector3 position;
    Vector3 right;
    Vector3 up;
    Vector3 forward;

    // Filled by updateFrustum. Plane normals point into the frustum.
    std::array<Vector3, 8> corners{};
    std::array<Vector4, 6> planes = filledPlanes();

    Matrix4 view;
    Matrix4 projection;

    void setPerspective(float fovDegrees, float aspectRatio, float nearDistance, float farDistance);
    void setOrthographic(float height, float width, float nearDistance, float farDistance);
    void setFrame(const Vector3& newPosition, const Vector3& newRight, const Vector3& newUp, const Vector3& newForward);
    // Looks from eye at target; roll (radians) turns up and right about forward.
    void lookAt(const Vector3& eye, const Vector3& target, const Vector3& upHint, float roll);

    // Each rebuilds its matrix from the current frame and lens, stores and returns it.
    const Matrix4& viewMatrix();
    const Matrix4& projectionMatrix();
    const Matrix4& viewProjection();

    // Rebuilds the matrices, the corners and the planes.
    void updateFrustum();

    // Conservative tests against the planes of the last updateFrustum.
    bool sphereVisibility(const Vector3& centre, float radius) const;
    // The box [lo, hi] placed by m.
    bool boxVisibility(const Matrix4& m, const Vector3& lo, const Vector3& hi) const;

private:
    static std::array<Vector4, 6> filledPlanes();

    Matrix4 viewProjectionMatrix;
};

}  // namespace QEL
