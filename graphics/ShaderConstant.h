#pragma once

#include <cstdint>

#include "graphics/ParameterValue.h"

namespace QEL {

class GpuProgram;

// Where a constant's value comes from when it is applied: its own value, or one of the
// automatic values the device keeps up to date (setWorldMatrix, the camera's applyView
// and applyProjection).
enum class ConstantSource : int32_t {
    OwnValue = 0,
    WorldMatrix = 1,
    ViewMatrix = 2,
    ProjectionMatrix = 3,
    ViewProjectionMatrix = 4,  // view * projection
    WorldInverseMatrix = 5,
    ViewInverseMatrix = 6,
    ProjectionInverseMatrix = 7,
    CameraForward = 8,  // vectors are sent with w = 1
    CameraPosition = 9,
    CameraRight = 10,
    CameraUp = 11,
    ViewDirection = 12,  // the camera's forward vector again
    ScreenWidth = 13,    // back-buffer size as a float
    ScreenHeight = 14,
};

// One top-level constant of a compiled GpuProgram. The core writes `value` or `source`
// directly; apply (module) sends it to the device.
class ShaderConstant {
public:
    ShaderConstant() = default;
    ShaderConstant(const ShaderConstant&) = delete;
    ShaderConstant& operator=(const ShaderConstant&) = delete;
    virtual ~ShaderConstant() = default;

    virtual void apply() = 0;

    GpuProgram* program = nullptr;
    ParameterValue value;
    ConstantSource source = ConstantSource::OwnValue;
    uintptr_t handle = 0;  // the module's handle of the constant
};

}  // namespace QEL
