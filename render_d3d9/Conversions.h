#pragma once

#include <cstring>

#include "core/Matrix4.h"
#include "core/Vector3.h"
#include "core/Vector4.h"
#include "platform/gpu/Types.h"

namespace QEL::d3d9 {

// Both keep row-major matrices for row vectors, so the elements copy over unchanged.
inline gpu::Matrix toGpu(const Matrix4& matrix)
{
    gpu::Matrix result;
    std::memcpy(result.m, matrix.m, sizeof result.m);
    return result;
}

inline gpu::Vector toGpu(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

inline gpu::ColorValue toColorValue(const Vector4& colour)
{
    return {colour.x, colour.y, colour.z, colour.w};
}

}  // namespace QEL::d3d9
