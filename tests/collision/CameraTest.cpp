/*
 * Checks the camera's lens, projection, frame, frustum and visibility answers against numbers
 * worked out by hand. TestCamera empties the two device hooks, so no renderer is needed.
 * Visibility is tested in two ways: from forwardCamera(), which sets a frame and then calls
 * updateFrustum() to obtain planes and corners, and with planes written directly, which isolates
 * the comparison at an exact boundary.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "collision/Camera.h"
#include "core/MathUtil.h"

namespace QEL {
namespace {

// The device hand-over is the render module's business.
class TestCamera : public Camera {
public:
    void applyProjection() override {}
    void applyView() override {}
};

constexpr float tolerance = 1e-4f;

void expectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// At the origin looking along +z with the default lens (fov 45, near 1, far 1000).
TestCamera forwardCamera()
{
    TestCamera camera;
    camera.setFrame({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    camera.updateFrustum();
    return camera;
}

TEST(Camera, StartsWithTheDefaultLensAndIdentityMatrices)
{
    TestCamera camera;
    EXPECT_EQ(camera.fov, 45.0f);
    EXPECT_EQ(camera.aspect, 1.3333334f);
    EXPECT_EQ(camera.near, 1.0f);
    EXPECT_EQ(camera.far, 1000.0f);
    EXPECT_EQ(camera.orthoHeight, 2.6666667f);
    EXPECT_EQ(camera.orthoWidth, 2.0f);
    EXPECT_TRUE(camera.perspective);
    EXPECT_EQ(camera.forward, Vector3{});
    for (const Vector4& plane : camera.planes)
        EXPECT_EQ(plane, (Vector4{0, 1, 0, 0}));
    EXPECT_EQ(camera.view, Matrix4::identity());
    EXPECT_EQ(camera.projection, Matrix4::identity());
}

TEST(Camera, PerspectiveProjectionOfTheDefaults)
{
    TestCamera camera;
    const Matrix4& p = camera.projectionMatrix();
    // Half the 45-degree fov gives 1 / tan(22.5 degrees) = 2.4142, and dividing by the aspect of
    // 4/3 gives 1.8107 for the width. The depth scale is 1000 / (1000 - 1) = 1.001, and p(2, 3) =
    // 1 carries the view depth into w.
    EXPECT_NEAR(p(1, 1), 2.4142136f, tolerance);
    EXPECT_NEAR(p(0, 0), 1.8106602f, tolerance);
    EXPECT_NEAR(p(2, 2), 1.001001f, tolerance);
    EXPECT_NEAR(p(3, 2), -1.001001f, tolerance);
    EXPECT_EQ(p(2, 3), 1.0f);
    EXPECT_EQ(p(3, 3), 0.0f);
    EXPECT_EQ(p(0, 1) + p(1, 0) + p(3, 0) + p(3, 1) + p(0, 3), 0.0f);
}

TEST(Camera, OrthographicProjection)
{
    TestCamera camera;
    camera.setOrthographic(1, 1, -1, 1);
    const Matrix4& p = camera.projectionMatrix();
    EXPECT_FALSE(camera.perspective);
    // A 1 by 1 window scales by 2 / 1. The depth range -1 to 1 scales by 1 / 2 with an offset of
    // 0.5, so z = -1 maps to 0 and z = 1 to 1.
    EXPECT_EQ(p(0, 0), 2.0f);
    EXPECT_EQ(p(1, 1), 2.0f);
    EXPECT_EQ(p(2, 2), 0.5f);
    EXPECT_EQ(p(3, 2), 0.5f);
    EXPECT_EQ(p(2, 3), 0.0f);
    EXPECT_EQ(p(3, 3), 1.0f);
}

TEST(Camera, OverlayFrameMapsTheUnitSquareOntoTheScreen)
{
    TestCamera camera;
    camera.setOrthographic(1, 1, -1, 1);
    // Up points along -y, so y grows down the screen. The origin is half a unit left of and above
    // the centre, and the scale of 2 puts it at (-1, 1).
    camera.setFrame({0.5f, 0.5f, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1});
    const Matrix4& vp = camera.viewProjection();
    expectNear(transformPoint({0, 0, 0}, vp), {-1, 1, 0.5f});
    expectNear(transformPoint({1, 1, 0}, vp), {1, -1, 0.5f});
}

TEST(Camera, LookAtBuildsAnUprightFrame)
{
    TestCamera camera;
    camera.lookAt({0, 35, -180}, {0, 0, 0}, {0, 1, 0}, 0);
    expectNear(camera.right, {1, 0, 0});
    EXPECT_GT(camera.up.y, 0.0f);
    EXPECT_NEAR(dot(camera.up, camera.forward), 0.0f, tolerance);
    expectNear(transformPoint({0, 35, -180}, camera.viewMatrix()), {0, 0, 0});
    expectNear(transformPoint({0, 0, 0}, camera.viewMatrix()), {0, 0, std::sqrt(35.0f * 35 + 180 * 180)});
}

TEST(Camera, RollTurnsUpAndRightAboutForward)
{
    TestCamera camera;
    // Without roll, right is +x and up is +y; the quarter turn takes right to +y and up to -x.
    camera.lookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, PI / 2);
    expectNear(camera.forward, {0, 0, 1});
    expectNear(camera.right, {0, 1, 0});
    expectNear(camera.up, {-1, 0, 0});
}

TEST(Camera, FrustumCornersAndPlanesEncloseTheView)
{
    const TestCamera camera = forwardCamera();
    const float halfHeight = std::tan(PI / 8);
    const float halfWidth = halfHeight * 4 / 3;
    expectNear(camera.corners[0], {-halfWidth, -halfHeight, 1});
    expectNear(camera.corners[3], {halfWidth, halfHeight, 1});
    EXPECT_NEAR(camera.corners[7].z, 1000.0f, 0.05f);
    EXPECT_NEAR(camera.corners[7].y, 1000.0f * halfHeight, 0.05f);
    const Vector3 inside{0, 0, 500};
    for (const Vector4& plane : camera.planes) {
        EXPECT_NEAR(length(plane.xyz()), 1.0f, tolerance);
        EXPECT_GT(signedDistance(plane, inside), 0.0f);
    }
    EXPECT_NEAR(signedDistance(camera.planes[Camera::NearPlane], {0, 0, 3}), 2.0f, tolerance);
}

TEST(Camera, SphereVisibilityAtTheNearPlane)
{
    const TestCamera camera = forwardCamera();
    // With radius 5, the near plane at z = 1 hides centres below -4 and the far plane at 1000
    // hides those above 1005; the cases bracket both limits.
    const struct {
        Vector3 centre;
        bool visible;
    } cases[] = {
        {{0, 0, 1 - 5.001f}, false}, {{0, 0, 1 - 4.999f}, true}, {{0, 0, 1004.9f}, true},
        {{0, 0, 1005.1f}, false},    {{0, 0, 50}, true},         {{-200, 0, 50}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(camera.sphereVisibility(c.centre, 5), c.visible) << c.centre.x << "," << c.centre.z;
}

TEST(Camera, TheFirstPlaneThatTheSphereJustTouchesDecides)
{
    TestCamera camera;
    // The fourth component is subtracted in the distance, so these are z = 1 facing +z and z = 10
    // facing -z. Centre -4 lies at -5, equal to the radius, and stays visible; -4.5 lies at -5.5,
    // and 16 lies at -6 from the far plane.
    camera.planes[Camera::NearPlane] = {0, 0, 1, 1};
    camera.planes[Camera::FarPlane] = {0, 0, -1, -10};
    EXPECT_TRUE(camera.sphereVisibility({0, 0, -4}, 5)) << "exactly touching the near plane from behind";
    EXPECT_FALSE(camera.sphereVisibility({0, 0, -4.5f}, 5));
    EXPECT_FALSE(camera.sphereVisibility({0, 0, 16}, 5)) << "beyond the far plane";
}

TEST(Camera, BoxVisibility)
{
    const TestCamera camera = forwardCamera();
    const Matrix4 unit;
    // The bar and the enclosing box have no corner in the view and must still be visible, so a box
    // may be rejected only when all its corners are outside one and the same plane.
    const struct {
        const char* what;
        Vector3 lo;
        Vector3 hi;
        bool visible;
    } cases[] = {
        {"in front", {-1, -1, 10}, {1, 1, 12}, true},
        {"behind the camera", {-1, -1, -12}, {1, 1, -10}, false},
        {"left of the view", {-100, -1, 10}, {-50, 1, 12}, false},
        {"straddling the left plane", {-100, -1, 10}, {0, 1, 12}, true},
        {"enclosing the camera and the frustum", {-5000, -5000, -5000}, {5000, 5000, 5000}, true},
        {"a bar across the view, no corner inside", {-1000, -0.1f, 20}, {1000, 0.1f, 20.5f}, true},
        {"beyond the far plane", {-1, -1, 1100}, {1, 1, 1200}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(camera.boxVisibility(unit, c.lo, c.hi), c.visible) << c.what;
    Matrix4 moveBehind;
    // Row 3 holds the translation, so the box at z 10 to 12, visible where it stands, moves to -20
    // to -18.
    moveBehind(3, 2) = -30;
    EXPECT_FALSE(camera.boxVisibility(moveBehind, {-1, -1, 10}, {1, 1, 12})) << "placed by its matrix";
}

// A corner exactly on a plane is inside it: a box that only touches the near plane from
// behind still counts as visible.
TEST(Camera, BoxCornersExactlyOnAPlaneCountAsInside)
{
    TestCamera camera;  // every plane starts as (0, 1, 0, 0): y >= 0 is inside
    camera.planes[Camera::NearPlane] = {0, 0, 1, 0};
    const Matrix4 unit;
    EXPECT_TRUE(camera.boxVisibility(unit, {-1, 1, -1}, {1, 2, 0}));
    EXPECT_FALSE(camera.boxVisibility(unit, {-1, 1, -1}, {1, 2, -0.001f}));
}

}  // namespace
}  // namespace QEL
