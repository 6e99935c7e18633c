#pragma once

// Collision and camera: every entity's sphere or box with the pair tests and the slide
// response the game loop applies, and the camera with its view frustum for culling.
// There is no broad phase and no box-box test: boxes are level pieces, spheres move.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/EntityPlacement.h"
#include "core/Matrix4.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"

namespace QEL {

struct CollisionBody {
    enum class Shape : std::int32_t { None = 0, Sphere = 1, Box = 2 };

    Shape shape = Shape::None;
    float radius = 0.0f;
    // Box extents along local x, y, z. The box's origin is the centre of its bottom face:
    // x and z span -size/2..size/2, y spans 0..size.y.
    Vector3 size;
    // The pose, laid out as an EntityPlacement. A sphere uses only the position.
    Vector3 position;
    Quaternion orientation;
    float scale = 1.0f;
    Vector3 velocity;  // units per second
    // Bodies whose masks share no bit are still reported to each other, but neither is
    // slowed or pushed.
    std::int32_t mask = 1;

    EntityPlacement pose() const { return {position, orientation, scale}; }
    Matrix4 worldMatrix() const { return toMatrix(pose()); }
    Vector3 boxLow() const { return {-size.x / 2.0f, 0.0f, -size.z / 2.0f}; }
    Vector3 boxHigh() const { return {size.x / 2.0f, size.y, size.z / 2.0f}; }

    // The world matrix and its inverse (none for a box of zero scale).
    struct Frame {
        EntityPlacement pose;
        Matrix4 world;
        std::optional<Matrix4> inverse;
    };
    // Worked out again only when the pose has changed: boxes are level pieces that stay
    // where they are, and every sphere meets every box at every step.
    const Frame& frame() const;
    mutable std::optional<Frame> lastFrame;  // frame()'s, for the pose it was worked out for
};

static_assert(offsetof(CollisionBody, scale) - offsetof(CollisionBody, position) ==
              offsetof(EntityPlacement, scale) - offsetof(EntityPlacement, position));

// position += velocity * dt.
void integrate(CollisionBody& body, float dt);

// Contact response for one body pushed along n (any length) out of a penetration of
// `depth`: a body moving into the surface keeps only its tangential velocity and is
// moved by n * depth * 0.65. A body not moving into the surface is left alone.
void slide(const Vector3& n, CollisionBody& body, float depth);

// The pair test of the game loop. The responses must be zero on entry; on a hit they
// hold the vectors each body's entity is told.
bool collideBodies(CollisionBody& a, CollisionBody& b, Vector3& responseA, Vector3& responseB);

// responseA points from a towards b and responseB the other way.
bool collideSpheres(CollisionBody& a, CollisionBody& b, Vector3& responseA, Vector3& responseB);

// responseSphere points out of the box; the box never moves and its response stays zero.
bool collideSphereBox(CollisionBody& sphere, const CollisionBody& box, Vector3& responseSphere, Vector3& responseBox);

// Whether a sphere reaches the box [lo, hi] in the local frame of m, touching at exactly
// the radius included. A box whose matrix has no inverse is never touched.
bool sphereTouchesBox(const Matrix4& m, const Vector3& lo, const Vector3& hi, const Vector3& centre, float radius);
// The same for a box body where it stands.
bool sphereTouchesBox(const CollisionBody& box, const Vector3& centre, float radius);

}  // namespace QEL
