// Fixed OpenGL locations for HLSL semantics, shared by generated fixed-function programs
// and compiled HLSL programs, so that any vertex program pairs with any pixel program
// and any vertex declaration, as on Direct3D 9.
//
// Clip conventions: every vertex program (generated or compiled) writes gl_Position with y
// negated and z remapped from Direct3D's 0..1 to OpenGL's -1..1. Render targets and the back
// buffer therefore hold row 0 at the top of the image, as textures do.
#pragma once

#include <cstdint>
#include <string>

namespace QEL::gpu {

// Vertex declaration usages, with Direct3D 9's numeric codes.
enum class DeclUsage : uint8_t {
    Position = 0,
    BlendWeight = 1,
    BlendIndices = 2,
    Normal = 3,
    PSize = 4,
    TexCoord = 5,
    Tangent = 6,
    Binormal = 7,
    TessFactor = 8,
    PositionT = 9,
    Color = 10,
    Fog = 11,
    Depth = 12,
    Sample = 13,
};

// Vertex program input location of a (usage, usage index) pair, or -1 when the
// engine's vertex model has no place for it.
constexpr int attributeLocation(DeclUsage usage, uint32_t index)
{
    switch (usage) {
    case DeclUsage::Position:
        return index == 0 ? 0 : -1;
    case DeclUsage::Normal:
        return index == 0 ? 1 : -1;
    case DeclUsage::Tangent:
        return index == 0 ? 2 : -1;
    case DeclUsage::Binormal:
        return index == 0 ? 3 : -1;
    case DeclUsage::Color:
        return index < 2 ? 4 + static_cast<int>(index) : -1;
    case DeclUsage::TexCoord:
        return index < 8 ? 6 + static_cast<int>(index) : -1;
    case DeclUsage::BlendWeight:
        return index == 0 ? 14 : -1;
    case DeclUsage::BlendIndices:
        return index == 0 ? 15 : -1;
    default:
        return -1;
    }
}

// Varying locations between a vertex program's outputs and a pixel program's inputs:
// COLOR0-1 at 0-1, TEXCOORD0-7 at 2-9, FOG at 10.
constexpr int varyingLocationColor(uint32_t index)
{
    return index < 2 ? static_cast<int>(index) : -1;
}
constexpr int varyingLocationTexCoord(uint32_t index)
{
    return index < 8 ? 2 + static_cast<int>(index) : -1;
}
constexpr int varyingLocationFog()
{
    return 10;
}

// The name of the varying at a location. OpenGL ES 3.00 meets a vertex program's outputs
// and a pixel program's inputs by name alone, so programs of every kind name them so.
inline std::string varyingName(int location)
{
    return "qel_varying" + std::to_string(location);
}

// Pixel program output COLOR0 is fragment output location 0.

}  // namespace QEL::gpu
