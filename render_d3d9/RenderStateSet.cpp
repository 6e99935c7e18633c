#include "render_d3d9/RenderStateSet.h"

#include "render_d3d9/ModuleState.h"
#include "render_d3d9/StateTranslation.h"

namespace QEL::d3d9 {

namespace {

using gpu::RenderState;

struct StateRow {
    RenderState state;
    uint32_t (*translate)(uint32_t);
};

// One row per entry of the set, in index order.
constexpr StateRow States[QEL::RenderStateSet::StateCount] = {
    {RenderState::ZEnable, asStored},                           // 0
    {RenderState::FillMode, fillMode},                          // 1
    {RenderState::ShadeMode, shadeMode},                        // 2
    {RenderState::ZWriteEnable, asStored},                      // 3
    {RenderState::AlphaTestEnable, asStored},                   // 4
    {RenderState::SrcBlend, blendFactor},                       // 5
    {RenderState::DestBlend, blendFactor},                      // 6
    {RenderState::CullMode, cullMode},                          // 7
    {RenderState::ZFunc, comparison},                           // 8
    {RenderState::AlphaRef, asStored},                          // 9
    {RenderState::AlphaFunc, comparison},                       // 10
    {RenderState::AlphaBlendEnable, asStored},                  // 11
    {RenderState::FogEnable, asStored},                         // 12
    {RenderState::SpecularEnable, asStored},                    // 13
    {RenderState::FogColor, asStored},                          // 14
    {RenderState::FogTableMode, fogMode},                       // 15
    {RenderState::FogStart, asStored},                          // 16
    {RenderState::FogEnd, asStored},                            // 17
    {RenderState::FogDensity, asStored},                        // 18
    {RenderState::RangeFogEnable, asStored},                    // 19
    {RenderState::StencilEnable, asStored},                     // 20
    {RenderState::StencilFail, stencilOperation},               // 21
    {RenderState::StencilZFail, stencilOperation},              // 22
    {RenderState::StencilPass, stencilOperation},               // 23
    {RenderState::StencilFunc, comparison},                     // 24
    {RenderState::StencilRef, asStored},                        // 25
    {RenderState::StencilMask, asStored},                       // 26
    {RenderState::StencilWriteMask, asStored},                  // 27
    {RenderState::Clipping, asStored},                          // 28
    {RenderState::Lighting, asStored},                          // 29
    {RenderState::Ambient, asStored},                           // 30
    {RenderState::FogVertexMode, fogMode},                      // 31
    {RenderState::ColorVertex, asStored},                       // 32
    {RenderState::LocalViewer, asStored},                       // 33
    {RenderState::NormalizeNormals, asStored},                  // 34
    {RenderState::DiffuseMaterialSource, materialSource},       // 35
    {RenderState::SpecularMaterialSource, materialSource},      // 36
    {RenderState::AmbientMaterialSource, materialSource},       // 37
    {RenderState::EmissiveMaterialSource, materialSource},      // 38
    {RenderState::VertexBlend, asStored},                       // 39
    {RenderState::ClipPlaneEnable, asStored},                   // 40
    {RenderState::PointSize, asStored},                         // 41
    {RenderState::PointSizeMin, asStored},                      // 42
    {RenderState::PointSpriteEnable, asStored},                 // 43
    {RenderState::PointScaleEnable, asStored},                  // 44
    {RenderState::PointScaleA, asStored},                       // 45
    {RenderState::PointScaleB, asStored},                       // 46
    {RenderState::PointScaleC, asStored},                       // 47
    {RenderState::PointSizeMax, asStored},                      // 48
    {RenderState::IndexedVertexBlendEnable, asStored},          // 49
    {RenderState::ColorWriteEnable, asStored},                  // 50
    {RenderState::BlendOp, blendOperation},                     // 51
    {RenderState::ScissorTestEnable, asStored},                 // 52
    {RenderState::TwoSidedStencilMode, asStored},               // 53
    {RenderState::CcwStencilFail, stencilOperation},            // 54
    {RenderState::CcwStencilZFail, stencilOperation},           // 55
    {RenderState::CcwStencilPass, stencilOperation},            // 56
    {RenderState::CcwStencilFunc, comparison},                  // 57
    {RenderState::ColorWriteEnable1, asStored},                 // 58
    {RenderState::ColorWriteEnable2, asStored},                 // 59
    {RenderState::ColorWriteEnable3, asStored},                 // 60
    {RenderState::BlendFactor, asStored},                       // 61
    {RenderState::DepthBias, asStored},                         // 62
    {RenderState::SeparateAlphaBlendEnable, asStored},          // 63
    {RenderState::SrcBlendAlpha, blendFactor},                  // 64
    {RenderState::DestBlendAlpha, blendFactor},                 // 65
    {RenderState::BlendOpAlpha, blendOperation},                // 66
};

}  // namespace

void RenderStateSet::apply()
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    for (int index = 0; index < StateCount; ++index)
        if (isSet(index))
            d3dDevice->setRenderState(States[index].state, States[index].translate(value(index)));
}

}  // namespace QEL::d3d9
