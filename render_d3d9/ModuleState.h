#pragma once

#include <memory>

#include "core/Matrix4.h"
#include "core/Vector3.h"
#include "platform/gpu/Adapter.h"
#include "platform/gpu/Device.h"
#include "render_d3d9/Module.h"

namespace QEL::d3d9 {

class Device;

// The values GPU programs can read without the caller setting them (ConstantSource): kept
// up to date by setWorldMatrix and the camera's applyView and applyProjection.
struct AutomaticValues {
    Matrix4 worldMatrix;
    Matrix4 viewMatrix;
    Matrix4 projectionMatrix;
    Matrix4 viewProjectionMatrix;
    Matrix4 worldInverseMatrix;
    Matrix4 viewInverseMatrix;
    Matrix4 projectionInverseMatrix;
    Vector3 cameraPosition;
    Vector3 cameraRight;
    Vector3 cameraUp;
    Vector3 cameraForward;
};

// Process-wide state shared by the module's objects. Every operation that talks to the
// device first checks `d3dDevice` and does nothing without one.
struct ModuleState {
    Platform platform;
    // What the OpenGL adapter reports when the module draws through it (registerModule).
    gpu::ShaderModel reportedShaderModel = gpu::ShaderModel::Three;
    std::unique_ptr<gpu::Adapter> direct3D;
    std::unique_ptr<gpu::Device> d3dDevice;
    std::unique_ptr<Device> theDevice;
    float screenWidth = 0;
    float screenHeight = 0;
    AutomaticValues automatic;
    // What the previous successful draw bound, so that repeated draws skip rebinding.
    const void* lastRenderable = nullptr;
    const gpu::VertexDeclaration* lastDeclaration = nullptr;
    // Stage count of the previous TextureStageSet::apply.
    int lastStageCount = 0;
};

ModuleState& module();

// The device, or null when none was created.
inline gpu::Device* device()
{
    return module().d3dDevice.get();
}

}  // namespace QEL::d3d9
