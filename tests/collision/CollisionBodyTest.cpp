/*
 * Checks how spheres meet other spheres and boxes: bodies are built, moved or collided, and the
 * resulting velocity, position and response vector are compared with values worked out by hand.
 * collideBodies changes the bodies it is given, so the tests that loop over cases build or copy
 * them on each pass. The tests go from slide, which handles a single contact, through sphere pairs
 * to spheres against boxes, and end with boxes whose pose changes between calls. A factor of 0.65
 * runs through the expected positions: a push covers only that part of the overlap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "collision/CollisionBody.h"
#include "core/MathUtil.h"
#include "core/Quaternion.h"

namespace QEL {
namespace {

using Shape = CollisionBody::Shape;

constexpr float tolerance = 1e-4f;

// The text passed as what names the table row in a failure message, because the line number is the
// same for all rows of a loop.
void expectNear(const Vector3& actual, const Vector3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The default mask 1 matches that of a new body, so two spheres made without a mask share a bit
// and respond to each other.
CollisionBody sphere(Vector3 position, float radius, Vector3 velocity = {}, int mask = 1)
{
    CollisionBody body;
    body.shape = Shape::Sphere;
    body.position = position;
    body.radius = radius;
    body.velocity = velocity;
    body.mask = mask;
    return body;
}

// A box stands on its origin rather than being centred on it: size {100, 10, 100} covers x and z
// from -50 to 50 but y from 0 to 10. Scale and orientation act about that origin.
CollisionBody box(Vector3 size, float scale = 1, int mask = 1, Quaternion orientation = {})
{
    CollisionBody body;
    body.shape = Shape::Box;
    body.size = size;
    body.scale = scale;
    body.mask = mask;
    body.orientation = orientation;
    return body;
}

TEST(CollisionBody, StartsAsAnUnmovingNothing)
{
    const CollisionBody body;
    EXPECT_EQ(body.shape, Shape::None);
    EXPECT_EQ(body.radius, 0.0f);
    EXPECT_EQ(body.pose(), EntityPlacement{});
    EXPECT_EQ(body.velocity, Vector3{});
    EXPECT_EQ(body.mask, 1);
}

TEST(CollisionBody, IntegrateMovesByVelocityTimesDt)
{
    // Half a second at {10, -20, 0} adds {5, -10, 0}, which takes {1, 2, 3} to {6, -8, 3}.
    CollisionBody body = sphere({1, 2, 3}, 1, {10, -20, 0});
    integrate(body, 0.5f);
    EXPECT_EQ(body.position, (Vector3{6, -8, 3}));
}

// A body moving against the normal loses that part of its velocity and is moved by 0.65 * depth *
// normal. The normal's length counts in the push but not in the velocity: {0, 2, 0} with depth 1
// moves the body 1.3, yet {3, -4, 0} still becomes exactly {3, 0, 0}. Bodies moving out or along
// the surface stay where they are even at depth 2, and a zero normal changes nothing.
TEST(CollisionBody, SlideKeepsTheTangentAndPushesOnlyBodiesMovingIn)
{
    const struct {
        const char* what;
        Vector3 velocity;
        Vector3 normal;
        float depth;
        Vector3 velocityAfter;
        Vector3 positionAfter;
    } cases[] = {
        {"head-on", {0, -100, 0}, {0, 1, 0}, 2, {0, 0, 0}, {0, 1.3f, 0}},
        {"glancing", {50, -10, 0}, {0, 1, 0}, 0, {50, 0, 0}, {0, 0, 0}},
        {"long normal", {3, -4, 0}, {0, 2, 0}, 1, {3, 0, 0}, {0, 1.3f, 0}},
        {"moving out", {0, 5, 0}, {0, 1, 0}, 2, {0, 5, 0}, {0, 0, 0}},
        {"along the surface", {5, 0, 0}, {0, 1, 0}, 2, {5, 0, 0}, {0, 0, 0}},
        {"no normal", {0, -5, 0}, {0, 0, 0}, 2, {0, -5, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        CollisionBody body = sphere({}, 1, c.velocity);
        slide(c.normal, body, c.depth);
        expectNear(body.velocity, c.velocityAfter, c.what);
        expectNear(body.position, c.positionAfter, c.what);
    }
}

TEST(CollisionBody, SpheresTouchingOrOverlappingCollide)
{
    const struct {
        float distance;
        bool collides;
    } cases[] = {{20.0f, true}, {19.0f, true}, {20.001f, false}};
    // Two radii of 10 reach 20, and that distance itself still counts as contact.
    for (const auto& c : cases) {
        CollisionBody a = sphere({0, 0, 0}, 10);
        CollisionBody b = sphere({c.distance, 0, 0}, 10);
        Vector3 ra, rb;
        EXPECT_EQ(collideBodies(a, b, ra, rb), c.collides) << c.distance;
    }
}

// The spheres overlap by 5, since their centres are 15 apart and the radii add up to 20, but only
// their velocities change. Each response points from its own sphere towards the other, the
// opposite sense to the box tests, where it points out of the box.
TEST(CollisionBody, SpheresSlowEachOtherWithoutBeingPushedApart)
{
    CollisionBody a = sphere({0, 0, 0}, 10, {5, 3, 0});
    CollisionBody b = sphere({15, 0, 0}, 10, {-2, 0, 0});
    Vector3 ra, rb;
    ASSERT_TRUE(collideBodies(a, b, ra, rb));
    EXPECT_EQ(ra, (Vector3{1, 0, 0}));
    EXPECT_EQ(rb, (Vector3{-1, 0, 0}));
    expectNear(a.velocity, {0, 3, 0}, "a keeps its sideways part");
    expectNear(b.velocity, {0, 0, 0}, "b stops");
    EXPECT_EQ(a.position, (Vector3{0, 0, 0}));
    EXPECT_EQ(b.position, (Vector3{15, 0, 0}));
}

// The return value tells that the spheres overlap, not that they reacted. Masks 1 and 2 have no
// bit in common, and equal centres give no direction to stop along, so both cases return true with
// zero responses and unchanged velocities.
TEST(CollisionBody, SpheresWithoutCommonMaskOrDirectionAreOnlyReported)
{
    const struct {
        const char* what;
        Vector3 positionB;
        int maskB;
    } cases[] = {{"masks share no bit", {15, 0, 0}, 2}, {"same centre", {0, 0, 0}, 1}};
    for (const auto& c : cases) {
        CollisionBody a = sphere({0, 0, 0}, 10, {5, 0, 0}, 1);
        CollisionBody b = sphere(c.positionB, 10, {-5, 0, 0}, c.maskB);
        Vector3 ra, rb;
        EXPECT_TRUE(collideBodies(a, b, ra, rb)) << c.what;
        EXPECT_EQ(ra, Vector3{}) << c.what;
        EXPECT_EQ(rb, Vector3{}) << c.what;
        EXPECT_EQ(a.velocity, (Vector3{5, 0, 0})) << c.what;
        EXPECT_EQ(b.velocity, (Vector3{-5, 0, 0})) << c.what;
    }
}

// At least one body must be a sphere and neither may be shapeless. The two boxes coincide
// completely and still give false.
TEST(CollisionBody, BoxesAndShapelessBodiesNeverCollide)
{
    CollisionBody a = box({10, 10, 10});
    CollisionBody b = box({10, 10, 10});
    CollisionBody none;
    CollisionBody ball = sphere({0, 5, 0}, 10);
    Vector3 ra, rb;
    EXPECT_FALSE(collideBodies(a, b, ra, rb));
    EXPECT_FALSE(collideBodies(none, ball, ra, rb));
    EXPECT_FALSE(collideBodies(a, none, ra, rb));
}

// A sphere of radius 5 against a floor box 100 wide and 10 high whose top is at y = 10.
TEST(CollisionBody, SphereAgainstBoxSlidesAndIsPushedOut)
{
    // The beam reaches from y = 0 to 10 before the turn; a quarter turn about z lays it along x
    // from -10 to 0 with its top at y = 1. The sphere at y = 5.5 is then 4.5 away, 0.5 deep, and
    // is pushed up by 0.325.
    const float quarterTurn = PI / 2;
    const struct {
        const char* what;
        CollisionBody box;
        Vector3 position;
        Vector3 velocity;
        Vector3 response;
        Vector3 velocityAfter;
        Vector3 positionAfter;
    } cases[] = {
        {"falling on the floor", box({100, 10, 100}), {0, 14, 0}, {0, -100, 0}, {0, 1, 0}, {0, 0, 0}, {0, 14.65f, 0}},
        {"running along the top", box({100, 10, 100}), {0, 14, 0}, {50, -10, 0}, {0, 1, 0}, {50, 0, 0}, {0, 14.65f, 0}},
        {"into a wall", box({100, 10, 100}), {-54, 5, 0}, {30, -10, 0}, {-1, 0, 0}, {0, -10, 0}, {-54.65f, 5, 0}},
        {"onto an edge",
         box({100, 10, 100}),
         {53, 13, 0},
         {-10, -10, 0},
         {1, 1, 0},
         {0, 0, 0},
         {53 + 0.65f * (5 - std::sqrt(18.0f)), 13 + 0.65f * (5 - std::sqrt(18.0f)), 0}},
        {"scale 2: the normal carries the scale",
         box({10, 5, 10}, 2),
         {0, 14, 0},
         {0, -10, 0},
         {0, 2, 0},
         {0, 0, 0},
         {0, 14 + 2 * 3 * 0.65f, 0}},
        {"a beam turned onto its side",
         box({2, 10, 2}, 1, 1, fromAxisAngle({0, 0, 1}, quarterTurn)),
         {-5, 5.5f, 0},
         {0, -10, 0},
         {0, 1, 0},
         {0, 0, 0},
         {-5, 5.5f + 0.65f * 0.5f, 0}},
    };
    // On the floor the centre at y = 14 is 4 above the top, so the depth is 1 and the push 0.65.
    // At the edge the nearest point is {50, 10, 0}, the distance sqrt(18) or about 4.243, and the
    // depth 0.757; the response {1, 1, 0} is not of unit length, so x and y each move by about
    // 0.492.
    for (const auto& c : cases) {
        CollisionBody ball = sphere(c.position, 5, c.velocity);
        CollisionBody solid = c.box;
        Vector3 responseSphere, responseBox;
        ASSERT_TRUE(collideBodies(ball, solid, responseSphere, responseBox)) << c.what;
        expectNear(responseSphere, c.response, c.what);
        EXPECT_EQ(responseBox, Vector3{}) << c.what;
        expectNear(ball.velocity, c.velocityAfter, c.what);
        expectNear(ball.position, c.positionAfter, c.what);
        // The box is never moved; the whole correction goes to the sphere.
        EXPECT_EQ(solid.position, Vector3{}) << c.what;
    }
}

// Three outcomes leave both bodies untouched. A box with mask 0 reports a sphere coming in but
// does not stop it, a sphere whose centre is inside the box is reported without a way out, and a
// sphere that is leaving or out of reach gives false.
TEST(CollisionBody, SphereAgainstBoxIsReportedWithoutResponse)
{
    const struct {
        const char* what;
        int boxMask;
        Vector3 position;
        Vector3 velocity;
        bool reported;
    } cases[] = {
        {"moving away from the box it overlaps", 1, {0, 14, 0}, {0, 10, 0}, false},
        {"trigger zone", 0, {0, 14, 0}, {0, -10, 0}, true},
        {"trigger zone, sphere leaving", 0, {0, 14, 0}, {0, 10, 0}, false},
        {"trigger zone out of reach", 0, {0, 16, 0}, {0, -10, 0}, false},
        {"centre inside the box", 1, {0, 5, 0}, {0, -10, 0}, true},
        {"out of reach", 1, {0, 15.01f, 0}, {0, -10, 0}, false},
    };
    for (const auto& c : cases) {
        CollisionBody ball = sphere(c.position, 5, c.velocity);
        CollisionBody solid = box({100, 10, 100}, 1, c.boxMask);
        Vector3 responseBox, responseSphere;
        // The box comes first here, so the responses must be routed back to their bodies.
        EXPECT_EQ(collideBodies(solid, ball, responseBox, responseSphere), c.reported) << c.what;
        EXPECT_EQ(responseSphere, Vector3{}) << c.what;
        EXPECT_EQ(responseBox, Vector3{}) << c.what;
        EXPECT_EQ(ball.velocity, c.velocity) << c.what;
        EXPECT_EQ(ball.position, c.position) << c.what;
    }
}

// Argument order decides which response belongs to which body, so the sphere's way out must arrive
// in the second vector here.
TEST(CollisionBody, BoxFirstGetsTheZeroResponse)
{
    CollisionBody solid = box({100, 10, 100});
    CollisionBody ball = sphere({0, 14, 0}, 5, {0, -1, 0});
    Vector3 responseBox, responseSphere;
    ASSERT_TRUE(collideBodies(solid, ball, responseBox, responseSphere));
    EXPECT_EQ(responseBox, Vector3{});
    expectNear(responseSphere, {0, 1, 0}, "sphere is told the way out");
}

TEST(CollisionBody, ContactAtExactlyTheRadiusCountsAndFlatBoxesTouchNothing)
{
    const Matrix4 unit;
    const Vector3 lo{-50, 0, -50}, hi{50, 10, 50};
    EXPECT_TRUE(sphereTouchesBox(unit, lo, hi, {0, 15, 0}, 5));
    EXPECT_FALSE(sphereTouchesBox(unit, lo, hi, {0, 15.001f, 0}, 5));

    // A scale of 0 squashes the box to a point. Even a sphere centred on that point gets no
    // contact, both from the matrix test and from collideBodies.
    const Matrix4 flattened = toMatrix({{}, {}, 0.0f});
    EXPECT_FALSE(sphereTouchesBox(flattened, lo, hi, {0, 0, 0}, 5));
    CollisionBody ball = sphere({0, 0, 0}, 5, {0, -1, 0});
    CollisionBody zeroScale = box({100, 10, 100}, 0.0f);
    Vector3 ra, rb;
    EXPECT_FALSE(collideBodies(ball, zeroScale, ra, rb));
}

// The box's frame is kept from one test to the next; each change of its pose must still count.
TEST(CollisionBody, BoxMovedOrTurnedBetweenStepsIsMetWhereItIsNow)
{
    CollisionBody solid = box({100, 10, 100});
    const CollisionBody ball = sphere({0, 14, 0}, 5, {0, -1, 0});
    // The ball is copied for each call because a hit would slow and push it, and later calls would
    // start from another place. The box is captured by reference so that pose changes made between
    // calls are seen, and both ways of asking must agree.
    const auto hits = [&solid, &ball] {
        CollisionBody moving = ball;
        Vector3 ra, rb;
        const bool hit = collideBodies(moving, solid, ra, rb);
        EXPECT_EQ(sphereTouchesBox(solid, ball.position, ball.radius), hit);
        return hit;
    };
    ASSERT_TRUE(hits());
    // The top drops to y = -10, 24 below the ball's centre.
    solid.position = {0, -20, 0};
    EXPECT_FALSE(hits()) << "moved down out of reach";
    solid.position = {};
    EXPECT_TRUE(hits()) << "moved back";
    // Half a turn about z puts the box between y = -10 and 0, which leaves the ball 14 away with a
    // radius of 5.
    solid.orientation = fromAxisAngle({0, 0, 1}, PI);
    EXPECT_FALSE(hits()) << "turned upside down, it hangs below its origin";
    solid.orientation = {};
    solid.scale = 0.0f;
    EXPECT_FALSE(hits()) << "flattened";
    solid.scale = 1.0f;
    EXPECT_TRUE(hits()) << "whole again";
}

}  // namespace
}  // namespace QEL
