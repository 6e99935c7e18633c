/*
 * Sends the camera's matrices to the device and mirrors them, with their inverses and the camera's
 * axes, into the automatic values that GPU programs read. The mirror is updated even when there is
 * no device, since only setTransform checks for one.
 */
#include "render_d3d9/ModuleCamera.h"

#include "render_d3d9/Conversions.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::d3d9 {

namespace {

Matrix4 inverted(Matrix4 matrix)
{
    invert(matrix);  // a singular matrix stays as it is
    return matrix;
}

void setTransform(gpu::TransformType type, const Matrix4& matrix)
{
    if (gpu::Device* d3dDevice = device())
        d3dDevice->setTransform(type, toGpu(matrix));
}

}  // namespace

void ModuleCamera::applyProjection()
{
    const Matrix4 projection = projectionMatrix();
    setTransform(gpu::TransformType::Projection, projection);
    AutomaticValues& values = module().automatic;
    values.projectionMatrix = projection;
    values.projectionInverseMatrix = inverted(projection);
    // Uses the view stored by the last applyView. Both methods rebuild this product, so it is
    // current whichever of them runs last. The view stays on the left in both.
    values.viewProjectionMatrix = multiply(values.viewMatrix, projection);
}

void ModuleCamera::applyView()
{
    const Matrix4 view = viewMatrix();
    setTransform(gpu::TransformType::View, view);
    AutomaticValues& values = module().automatic;
    values.viewMatrix = view;
    values.viewInverseMatrix = inverted(view);
    values.cameraForward = forward;
    values.cameraPosition = position;
    values.cameraRight = right;
    values.cameraUp = up;
    values.viewProjectionMatrix = multiply(view, values.projectionMatrix);
}

}  // namespace QEL::d3d9
