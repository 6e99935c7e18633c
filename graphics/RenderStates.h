/*
 * Numbers the render states and the values they take, so that a set of states can be kept as a
 * plain array. An index from RenderState picks the slot, and the value enumerations below supply
 * what goes into it. Slots are 32-bit words, so colours are stored packed and floats as their bit
 * patterns. The enumerations are unscoped inside their namespaces: a name needs its prefix, yet
 * converts to an integer by itself.
 */
#pragma once

#include <cstdint>

namespace QEL {

// Indices of the 67 entries of a RenderStateSet (named after the device states they drive).
namespace RenderState {
enum : int {
    DepthTest = 0,         // 0/1
    FillMode = 1,          // Fill::
    ShadeMode = 2,         // Shade::
    DepthWrite = 3,        // 0/1
    AlphaTest = 4,         // 0/1
    SourceBlend = 5,       // Blend::
    // The float's bits are stored, not its rounded value: 1.0f goes in as 0x3F800000, whereas a
    // plain 1 would read back as a tiny fraction.
    DestinationBlend = 6,  // Blend::
    CullMode = 7,          // Cull::
    DepthFunction = 8,     // Compare::
    AlphaReference = 9,    // 0-255
    AlphaFunction = 10,    // Compare::
    AlphaBlend = 11,       // 0/1
    FogEnable = 12,
    SpecularEnable = 13,
    // Alpha sits in the top byte, so opaque red is 0xFFFF0000.
    FogColour = 14,     // packed 0xAARRGGBB
    FogTableMode = 15,  // Fog::
    FogStart = 16,      // float bits
    FogEnd = 17,        // float bits
    FogDensity = 18,    // float bits
    RangeFog = 19,
    StencilEnable = 20,
    StencilFail = 21,  // StencilOp::
    StencilDepthFail = 22,
    StencilPass = 23,
    StencilFunction = 24,  // Compare::
    StencilReference = 25,
    StencilMask = 26,
    StencilWriteMask = 27,
    Clipping = 28,
    Lighting = 29,       // fixed-function lighting
    Ambient = 30,        // packed colour
    FogVertexMode = 31,  // Fog::
    ColourVertex = 32,
    LocalViewer = 33,
    NormaliseNormals = 34,
    DiffuseMaterialSource = 35,  // MaterialSource::
    SpecularMaterialSource = 36,
    AmbientMaterialSource = 37,
    EmissiveMaterialSource = 38,
    VertexBlend = 39,
    ClipPlaneEnable = 40,  // bit mask
    PointSize = 41,        // float bits
    PointSizeMin = 42,
    // The Ccw entries that follow matter only while this is on; otherwise both windings use the
    // ordinary stencil entries.
    PointSpriteEnable = 43,
    PointScaleEnable = 44,
    PointScaleA = 45,
    PointScaleB = 46,
    PointScaleC = 47,
    PointSizeMax = 48,
    IndexedVertexBlend = 49,
    ColourWriteEnable = 50,  // bit mask: 0 writes nothing, 255 all channels
    BlendOperation = 51,     // BlendOp::
    ScissorTest = 52,
    TwoSidedStencil = 53,
    CcwStencilFail = 54,
    CcwStencilDepthFail = 55,
    CcwStencilPass = 56,
    CcwStencilFunction = 57,
    ColourWriteEnable1 = 58,
    ColourWriteEnable2 = 59,
    ColourWriteEnable3 = 60,
    BlendFactor = 61,  // packed colour
    DepthBias = 62,    // float bits
    // While this is off, the colour blend factors and operation apply to alpha too, and the three
    // Alpha entries after it have no effect.
    SeparateAlphaBlend = 63,
    SourceBlendAlpha = 64,
    DestinationBlendAlpha = 65,
    BlendOperationAlpha = 66,
    // Must stay one above the last index, here 66 + 1, because it gives the array length.
    Count = 67,
};
}  // namespace RenderState

namespace Fill {
enum : uint32_t { Point = 0, Wireframe = 1, Solid = 2 };
}
namespace Shade {
enum : uint32_t { Flat = 0, Gouraud = 1 };
}
namespace Cull {
enum : uint32_t { None = 0, Clockwise = 1, CounterClockwise = 2 };
}
namespace Blend {
// Each value is one below the Direct3D 9 constant of the same meaning (Zero is 1 there), so a
// module for that API has to translate it.
enum : uint32_t {
    Zero = 0,
    One = 1,
    SourceColour = 2,
    InverseSourceColour = 3,
    SourceAlpha = 4,
    InverseSourceAlpha = 5,
    DestinationAlpha = 6,
    InverseDestinationAlpha = 7,
    DestinationColour = 8,
    InverseDestinationColour = 9,
    SourceAlphaSaturated = 10,
    BothSourceAlpha = 11,
    BothInverseSourceAlpha = 12,
    Factor = 13,
    InverseFactor = 14,
};
}
namespace Compare {
// The incoming value is the left operand: Less passes when the new depth or reference is below the
// stored one.
enum : uint32_t {
    Never = 0,
    Less = 1,
    Equal = 2,
    LessEqual = 3,
    Greater = 4,
    NotEqual = 5,
    GreaterEqual = 6,
    Always = 7
};
}
namespace StencilOp {
// The Saturate forms stop at the ends of the range; plain Increment and Decrement wrap around.
enum : uint32_t {
    Keep = 0,
    Zero = 1,
    Replace = 2,
    IncrementSaturate = 3,
    DecrementSaturate = 4,
    Invert = 5,
    Increment = 6,
    Decrement = 7
};
}
namespace BlendOp {
enum : uint32_t { Add = 0, Subtract = 1, ReverseSubtract = 2, Minimum = 3, Maximum = 4 };
}
namespace Fog {
enum : uint32_t { None = 0, Exp = 1, Exp2 = 2, Linear = 3 };
}
namespace MaterialSource {
enum : uint32_t { Material = 0, Colour1 = 1, Colour2 = 2 };
}

}  // namespace QEL
