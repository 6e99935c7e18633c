/*
 * Sends one shader constant to the device. apply() gathers the device, constant table, shader and
 * handle into a Target and then takes one of two paths. An automatic source is looked up in the
 * shared module state as a matrix, a vector or a float, while the constant's own value is sent
 * according to its type. A sampler value writes no constant: it binds a texture and sets sampler
 * states instead.
 */
#include <array>

#include "graphics/Texture.h"
#include "render_d3d9/GpuProgram.h"
#include "render_d3d9/ModuleState.h"
#include "render_d3d9/SamplerStates.h"

namespace QEL::d3d9 {

namespace {

using Source = ConstantSource;

// Returns a pointer into the module's values, not a copy. Null means that the source is of another
// kind, which lets applyAutomatic try the lookups one after another.
const Matrix4* automaticMatrix(Source source, const AutomaticValues& values)
{
    switch (source) {
    case Source::WorldMatrix:
        return &values.worldMatrix;
    case Source::ViewMatrix:
        return &values.viewMatrix;
    case Source::ProjectionMatrix:
        return &values.projectionMatrix;
    case Source::ViewProjectionMatrix:
        return &values.viewProjectionMatrix;
    case Source::WorldInverseMatrix:
        return &values.worldInverseMatrix;
    case Source::ViewInverseMatrix:
        return &values.viewInverseMatrix;
    case Source::ProjectionInverseMatrix:
        return &values.projectionInverseMatrix;
    default:
        return nullptr;
    }
}

const Vector3* automaticVector(Source source, const AutomaticValues& values)
{
    switch (source) {
    // Two sources share one value here: the view direction is the camera's forward vector.
    case Source::CameraForward:
    case Source::ViewDirection:
        return &values.cameraForward;
    case Source::CameraPosition:
        return &values.cameraPosition;
    case Source::CameraRight:
        return &values.cameraRight;
    case Source::CameraUp:
        return &values.cameraUp;
    default:
        return nullptr;
    }
}

// Takes the whole module state because the screen size lies outside the automatic values that the
// other two lookups read.
const float* automaticFloat(Source source, const ModuleState& state)
{
    switch (source) {
    case Source::ScreenWidth:
        return &state.screenWidth;
    case Source::ScreenHeight:
        return &state.screenHeight;
    default:
        return nullptr;
    }
}

std::array<float, 4> vector4(float x, float y, float z, float w)
{
    return {x, y, z, w};
}

}  // namespace

void ShaderConstant::apply()
{
    // The cast gives null for a missing program or one of another class. The constant is then
    // skipped silently, as it is without a constant table or a device.
    auto* owner = dynamic_cast<const GpuProgram*>(program);
    gpu::Device* d3dDevice = device();
    if (owner == nullptr || owner->constants() == nullptr || d3dDevice == nullptr)
        return;
    const Target target{*d3dDevice, *owner->constants(), owner->shader(),
                        static_cast<hlsl::ConstantTable::Handle>(handle)};
    if (source == Source::OwnValue)
        applyOwnValue(target);
    else
        applyAutomatic(target);
}

// Each source is known to at most one of the three lookups, so their order does not change the
// result. A source that none of them knows sends nothing.
void ShaderConstant::applyAutomatic(const Target& t) const
{
    const ModuleState& state = module();
    if (const Matrix4* matrix = automaticMatrix(source, state.automatic))
        t.table.setMatrix(t.device, t.shader, t.handle, std::span<const float, 16>(matrix->m));
    else if (const Vector3* vector = automaticVector(source, state.automatic))
        t.table.setVector(t.device, t.shader, t.handle, vector4(vector->x, vector->y, vector->z, 1));
    else if (const float* number = automaticFloat(source, state))
        t.table.setFloat(t.device, t.shader, t.handle, *number);
}

void ShaderConstant::applyOwnValue(const Target& t) const
{
    // Read before the type is examined; the Bool, Int and Sampler cases make no use of it.
    const Vector4 v = value.vector();
    switch (value.type) {
    case ParameterType::Bool:
        t.table.setBool(t.device, t.shader, t.handle, value.boolValue());
        break;
    case ParameterType::Int:
        t.table.setInt(t.device, t.shader, t.handle, value.intValue());
        break;
    case ParameterType::Float:
        t.table.setFloat(t.device, t.shader, t.handle, v.x);
        break;
    // Short vectors are filled up to four components with z = 0 and w = 1, so a Float2 of (3, 4)
    // goes out as (3, 4, 0, 1).
    case ParameterType::Float2:
        t.table.setVector(t.device, t.shader, t.handle, vector4(v.x, v.y, 0, 1));
        break;
    case ParameterType::Float3:
        t.table.setVector(t.device, t.shader, t.handle, vector4(v.x, v.y, v.z, 1));
        break;
    case ParameterType::Float4:
        t.table.setVector(t.device, t.shader, t.handle, vector4(v.x, v.y, v.z, v.w));
        break;
    case ParameterType::Sampler:
        applySampler(t);
        break;
    default:
        break;
    }
}

// The index looked up from the handle serves both as the texture's stage and as the sampler of the
// states, which keeps the two on the same unit.
void ShaderConstant::applySampler(const Target& t) const
{
    const uint32_t sampler = t.table.samplerIndex(t.handle);
    // With a null texture the sampler keeps what was bound before, but the address and filter
    // states below are still sent if their flags are set.
    if (value.texture != nullptr)
        value.texture->bind(static_cast<int>(sampler));
    if (value.setAddress)
        applyAddressModes(t.device, sampler, value.addressMode(0), value.addressMode(1), value.addressMode(2));
    if (value.setFilter)
        applyFilter(t.device, sampler, value.filter, value.maxAnisotropy);
}

}  // namespace QEL::d3d9
