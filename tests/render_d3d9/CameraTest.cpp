/*
 * Sets a camera's frame, applies it with and without a device, and checks both places it must
 * reach: the module's automatic values and the transforms logged by the recorder. The camera is
 * the same object throughout, so the frame set before the device exists is the one sent later.
 */
#include "ModuleFixture.h"
#include "collision/Camera.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::test {
namespace {

class CameraTest : public ModuleFixture {};

// Allows a small rounding error per element, for matrices that come out of a multiplication; plain
// copies are compared exactly.
void expectNear(const Matrix4& actual, const Matrix4& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << i;
}

TEST_F(CameraTest, ViewAndProjectionReachTheDeviceAndTheAutomaticValues)
{
    std::unique_ptr<Camera> camera(device->createCamera());
    camera->setFrame({1, 2, 3}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    camera->applyView();  // before create: only the automatic values change
    EXPECT_TRUE(recorder->calls().empty());

    createDevice();
    camera->applyView();
    camera->applyProjection();
    const d3d9::AutomaticValues& values = d3d9::module().automatic;
    const Matrix4 view = camera->viewMatrix();
    const Matrix4 projection = camera->projectionMatrix();
    EXPECT_EQ(values.viewMatrix, view);
    EXPECT_EQ(values.projectionMatrix, projection);
    // The view comes first in the product, so a point goes through the view before the projection.
    expectNear(values.viewProjectionMatrix, multiply(view, projection));
    expectNear(multiply(view, values.viewInverseMatrix), Matrix4::identity());
    expectNear(multiply(projection, values.projectionInverseMatrix), Matrix4::identity());
    EXPECT_EQ(values.cameraPosition, (Vector3{1, 2, 3}));
    EXPECT_EQ(values.cameraRight, (Vector3{0, 0, -1}));
    EXPECT_EQ(values.cameraUp, (Vector3{0, 1, 0}));
    EXPECT_EQ(values.cameraForward, (Vector3{1, 0, 0}));

    // The transforms arrive in the order of the two calls above: the view as state 2, then the
    // projection as state 3, each with its 16 elements unchanged.
    const std::vector<gpu::Call> transforms = calls("setTransform");
    ASSERT_EQ(transforms.size(), 2u);
    EXPECT_EQ(transforms[0].ints, std::vector<int64_t>{2});
    EXPECT_EQ(transforms[0].floats, std::vector<float>(view.m, view.m + 16));
    EXPECT_EQ(transforms[1].ints, std::vector<int64_t>{3});
    EXPECT_EQ(transforms[1].floats, std::vector<float>(projection.m, projection.m + 16));
}

}  // namespace
}  // namespace QEL::test
