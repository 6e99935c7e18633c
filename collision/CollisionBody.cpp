/*
 * Tests pairs of bodies for contact and answers a hit by turning the velocity along the surface
 * and, against a box, easing the sphere out. collideBodies picks the test from the two shapes, and
 * the test hands its normal to slide. Box tests work in the box's own space: the sphere's centre
 * goes through the inverse matrix cached by frame(), is measured against the extents, and the
 * normal returns through the world matrix. The sphereTouchesBox overloads share that path but move
 * nothing.
 */
#include "collision/CollisionBody.h"

#include <cmath>

namespace QEL {

namespace {

// Share of the penetration removed per frame; the rest goes over the next frames.
constexpr float pushFraction = 0.65f;

// One shared bit is enough: 6 and 3 meet through the bit of value 2, 4 and 3 do not, and a mask of
// 0 meets nothing.
bool masksMeet(const CollisionBody& a, const CollisionBody& b)
{
    return (a.mask & b.mask) != 0;
}

bool isSphere(const CollisionBody& body)
{
    return body.shape == CollisionBody::Shape::Sphere;
}

// Squared distance from the box [lo, hi] to c (in box coordinates), and the sum of the
// outward axes of the faces c lies beyond.
float squaredDistanceToBox(const Vector3& lo, const Vector3& hi, const Vector3& c, Vector3& outward)
{
    const float low[3] = {lo.x, lo.y, lo.z};
    const float high[3] = {hi.x, hi.y, hi.z};
    const float point[3] = {c.x, c.y, c.z};
    float axes[3] = {0, 0, 0};
    float squared = 0.0f;
    // With the box (-1, 0, -1) to (1, 2, 1), the point (2, 3, 0) lies past two faces and gives
    // outward (1, 1, 0) and squared 2. A coordinate inside the range or exactly on a face adds
    // nothing.
    for (int k = 0; k < 3; ++k) {
        if (point[k] < low[k]) {
            axes[k] -= 1.0f;
            squared += (point[k] - low[k]) * (point[k] - low[k]);
        } else if (point[k] > high[k]) {
            axes[k] += 1.0f;
            squared += (point[k] - high[k]) * (point[k] - high[k]);
        }
    }
    outward = {axes[0], axes[1], axes[2]};
    return squared;
}

// A box whose matrix has no inverse (a box of zero scale) is treated as touching nothing.
std::optional<Matrix4> inverseOf(const Matrix4& m)
{
    Matrix4 inverse = m;
    if (!invert(inverse))
        return std::nullopt;
    return inverse;
}

bool touchesInFrame(const Matrix4& inverse, const Vector3& lo, const Vector3& hi, const Vector3& centre, float radius)
{
    Vector3 outward;
    return squaredDistanceToBox(lo, hi, transformPoint(centre, inverse), outward) <= radius * radius;
}

bool contactInFrame(const Matrix4& m, const Matrix4& inverse, const Vector3& lo, const Vector3& hi,
                    const Vector3& centre, float radius, Vector3& normal, float& depth)
{
    Vector3 outward;
    const float squared = squaredDistanceToBox(lo, hi, transformPoint(centre, inverse), outward);
    if (squared > radius * radius)
        return false;
    // The translation drops out but the box's scale does not, and an edge or corner adds up
    // several axes, so the normal need not have length 1.
    normal = transformDirection(outward, m);
    depth = radius - std::sqrt(squared);
    return true;
}

}  // namespace

// The returned reference points into the body itself, so a later call after the pose has changed
// overwrites what it shows.
const CollisionBody::Frame& CollisionBody::frame() const
{
    const EntityPlacement now = pose();
    if (!lastFrame || !(lastFrame->pose == now)) {
        const Matrix4 world = toMatrix(now);
        lastFrame = Frame{now, world, inverseOf(world)};
    }
    return *lastFrame;
}

void integrate(CollisionBody& body, float dt)
{
    body.position += body.velocity * dt;
}

void slide(const Vector3& n, CollisionBody& body, float depth)
{
    const Vector3 v = body.velocity;
    // This also stops a zero normal, whose dot product is 0, before it reaches normalise.
    if (dot(v, n) >= 0.0f)
        return;
    const Vector3 unitNormal = normalise(n);
    // Taking away the part along the normal leaves the slide: n (0, 1, 0) and v (3, -4, 0) keep
    // (3, 0, 0), and a depth of 0.2 lifts the body by 0.13.
    const Vector3 tangential = v - dot(v, unitNormal) * unitNormal;
    // A head-on hit leaves no tangent, and a zero vector has no direction to normalise.
    if (tangential == Vector3{}) {
        body.velocity = {};
    } else {
        const Vector3 tangent = normalise(tangential);
        body.velocity = dot(v, tangent) * tangent;
    }
    body.position += n * (depth * pushFraction);
}

bool collideBodies(CollisionBody& a, CollisionBody& b, Vector3& responseA, Vector3& responseB)
{
    using Shape = CollisionBody::Shape;
    if (a.shape == Shape::None || b.shape == Shape::None)
        return false;
    if (isSphere(a) && isSphere(b))
        return collideSpheres(a, b, responseA, responseB);
    if (isSphere(a) && b.shape == Shape::Box)
        return collideSphereBox(a, b, responseA, responseB);
    // Bodies and responses are swapped together, so each response still ends up with its own body.
    if (isSphere(b) && a.shape == Shape::Box)
        return collideSphereBox(b, a, responseB, responseA);
    return false;
}

bool collideSpheres(CollisionBody& a, CollisionBody& b, Vector3& responseA, Vector3& responseB)
{
    const Vector3 d = b.position - a.position;
    const float distance = length(d);
    if (distance > a.radius + b.radius)
        return false;
    // Coincident centres give no direction to slide along; the contact is still reported.
    if (!masksMeet(a, b) || distance == 0.0f)
        return true;
    const Vector3 n = d / distance;
    // Depth 0 changes velocities only; overlapping spheres are not moved apart here.
    slide(-n, a, 0.0f);
    slide(n, b, 0.0f);
    responseA = n;
    responseB = -n;
    return true;
}

bool collideSphereBox(CollisionBody& sphere, const CollisionBody& box, Vector3& responseSphere,
                      Vector3& /*responseBox*/)
{
    Vector3 n;
    float depth = sphere.radius;
    const CollisionBody::Frame& frame = box.frame();
    const bool hit = frame.inverse && contactInFrame(frame.world, *frame.inverse, box.boxLow(), box.boxHigh(),
                                                     sphere.position, sphere.radius, n, depth);
    if (dot(n, sphere.velocity) > 0.0f)
        return false;
    // Without a common mask bit the contact is reported, but the sphere and its response stay as
    // they were.
    if (!masksMeet(sphere, box))
        return hit;
    if (!hit)
        return false;
    slide(n, sphere, depth);
    responseSphere = n;
    return true;
}

// Inverts m on every call, while the overload for a body reuses the inverse kept by frame().
bool sphereTouchesBox(const Matrix4& m, const Vector3& lo, const Vector3& hi, const Vector3& centre, float radius)
{
    const std::optional<Matrix4> inverse = inverseOf(m);
    return inverse && touchesInFrame(*inverse, lo, hi, centre, radius);
}

bool sphereTouchesBox(const CollisionBody& box, const Vector3& centre, float radius)
{
    const CollisionBody::Frame& frame = box.frame();
    return frame.inverse && touchesInFrame(*frame.inverse, box.boxLow(), box.boxHigh(), centre, radius);
}

}  // namespace QEL
