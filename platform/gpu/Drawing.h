// Primitive types, transform slots and clear flags, with Direct3D 9's numeric codes.
#pragma once

#include <cstdint>

namespace QEL::gpu {

enum class PrimitiveType : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

enum class TransformType : uint32_t {
    View = 2,
    Projection = 3,
    Texture0 = 16,
    Texture1 = 17,
    Texture2 = 18,
    Texture3 = 19,
    Texture4 = 20,
    Texture5 = 21,
    Texture6 = 22,
    Texture7 = 23,
    World = 256,
};

constexpr TransformType textureTransform(uint32_t stage)
{
    return static_cast<TransformType>(16 + stage);
}

namespace clearFlags {
inline constexpr uint32_t Target = 1;
inline constexpr uint32_t ZBuffer = 2;
inline constexpr uint32_t Stencil = 4;
}  // namespace clearFlags

}  // namespace QEL::gpu
