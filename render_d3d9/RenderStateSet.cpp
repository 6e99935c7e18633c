/*
 * Sends the flagged entries of a render state set to the device. A constant table, indexed by the
 * engine's state number, names for each entry the device state it drives and the function that
 * turns the engine's value into the device's. apply walks the entries in index order, skips those
 * not set, and passes each remaining value through its row's function. Entries that are not set
 * leave the device as it was, so a state sent by one set stays in force until something sends it
 * again.
 */
#include "render_d3d9/RenderStateSet.h"

#include "core/KeyedRows.h"
#include "render_d3d9/ModuleState.h"
#include "render_d3d9/StateTranslation.h"

namespace QEL::d3d9 {

namespace {

namespace Engine = QEL::RenderState;
using Device = gpu::RenderState;

// One table row's payload. A plain function pointer is enough because a translation depends on
// nothing but the value, and it lets the whole table be a compile-time constant.
struct DeviceState {
    // Device is the alias for gpu::RenderState declared above, not the module's Device class.
    Device state;
    // Receives the engine's value and returns the one to send. Enumerated states such as blend
    // factors and comparisons need a mapping of their own; rows for switches, references, masks
    // and colours use asStored.
    uint32_t (*translate)(uint32_t);
};

// The device state each entry of the set drives, and how its value is sent.
constexpr KeyedRow<int, DeviceState> States[] = {
    {Engine::DepthTest, {Device::ZEnable, asStored}},
    {Engine::FillMode, {Device::FillMode, fillMode}},
    {Engine::ShadeMode, {Device::ShadeMode, shadeMode}},
    {Engine::DepthWrite, {Device::ZWriteEnable, asStored}},
    {Engine::AlphaTest, {Device::AlphaTestEnable, asStored}},
    {Engine::SourceBlend, {Device::SrcBlend, blendFactor}},
    {Engine::DestinationBlend, {Device::DestBlend, blendFactor}},
    {Engine::CullMode, {Device::CullMode, cullMode}},
    {Engine::DepthFunction, {Device::ZFunc, comparison}},
    {Engine::AlphaReference, {Device::AlphaRef, asStored}},
    {Engine::AlphaFunction, {Device::AlphaFunc, comparison}},
    {Engine::AlphaBlend, {Device::AlphaBlendEnable, asStored}},
    {Engine::FogEnable, {Device::FogEnable, asStored}},
    {Engine::SpecularEnable, {Device::SpecularEnable, asStored}},
    {Engine::FogColour, {Device::FogColor, asStored}},
    {Engine::FogTableMode, {Device::FogTableMode, fogMode}},
    {Engine::FogStart, {Device::FogStart, asStored}},
    {Engine::FogEnd, {Device::FogEnd, asStored}},
    {Engine::FogDensity, {Device::FogDensity, asStored}},
    {Engine::RangeFog, {Device::RangeFogEnable, asStored}},
    {Engine::StencilEnable, {Device::StencilEnable, asStored}},
    {Engine::StencilFail, {Device::StencilFail, stencilOperation}},
    {Engine::StencilDepthFail, {Device::StencilZFail, stencilOperation}},
    {Engine::StencilPass, {Device::StencilPass, stencilOperation}},
    {Engine::StencilFunction, {Device::StencilFunc, comparison}},
    {Engine::StencilReference, {Device::StencilRef, asStored}},
    {Engine::StencilMask, {Device::StencilMask, asStored}},
    {Engine::StencilWriteMask, {Device::StencilWriteMask, asStored}},
    {Engine::Clipping, {Device::Clipping, asStored}},
    {Engine::Lighting, {Device::Lighting, asStored}},
    {Engine::Ambient, {Device::Ambient, asStored}},
    {Engine::FogVertexMode, {Device::FogVertexMode, fogMode}},
    {Engine::ColourVertex, {Device::ColorVertex, asStored}},
    {Engine::LocalViewer, {Device::LocalViewer, asStored}},
    {Engine::NormaliseNormals, {Device::NormalizeNormals, asStored}},
    {Engine::DiffuseMaterialSource, {Device::DiffuseMaterialSource, materialSource}},
    {Engine::SpecularMaterialSource, {Device::SpecularMaterialSource, materialSource}},
    {Engine::AmbientMaterialSource, {Device::AmbientMaterialSource, materialSource}},
    {Engine::EmissiveMaterialSource, {Device::EmissiveMaterialSource, materialSource}},
    {Engine::VertexBlend, {Device::VertexBlend, asStored}},
    {Engine::ClipPlaneEnable, {Device::ClipPlaneEnable, asStored}},
    {Engine::PointSize, {Device::PointSize, asStored}},
    {Engine::PointSizeMin, {Device::PointSizeMin, asStored}},
    {Engine::PointSpriteEnable, {Device::PointSpriteEnable, asStored}},
    {Engine::PointScaleEnable, {Device::PointScaleEnable, asStored}},
    {Engine::PointScaleA, {Device::PointScaleA, asStored}},
    {Engine::PointScaleB, {Device::PointScaleB, asStored}},
    {Engine::PointScaleC, {Device::PointScaleC, asStored}},
    {Engine::PointSizeMax, {Device::PointSizeMax, asStored}},
    {Engine::IndexedVertexBlend, {Device::IndexedVertexBlendEnable, asStored}},
    {Engine::ColourWriteEnable, {Device::ColorWriteEnable, asStored}},
    {Engine::BlendOperation, {Device::BlendOp, blendOperation}},
    {Engine::ScissorTest, {Device::ScissorTestEnable, asStored}},
    {Engine::TwoSidedStencil, {Device::TwoSidedStencilMode, asStored}},
    {Engine::CcwStencilFail, {Device::CcwStencilFail, stencilOperation}},
    {Engine::CcwStencilDepthFail, {Device::CcwStencilZFail, stencilOperation}},
    {Engine::CcwStencilPass, {Device::CcwStencilPass, stencilOperation}},
    {Engine::CcwStencilFunction, {Device::CcwStencilFunc, comparison}},
    {Engine::ColourWriteEnable1, {Device::ColorWriteEnable1, asStored}},
    {Engine::ColourWriteEnable2, {Device::ColorWriteEnable2, asStored}},
    {Engine::ColourWriteEnable3, {Device::ColorWriteEnable3, asStored}},
    {Engine::BlendFactor, {Device::BlendFactor, asStored}},
    {Engine::DepthBias, {Device::DepthBias, asStored}},
    {Engine::SeparateAlphaBlend, {Device::SeparateAlphaBlendEnable, asStored}},
    {Engine::SourceBlendAlpha, {Device::SrcBlendAlpha, blendFactor}},
    {Engine::DestinationBlendAlpha, {Device::DestBlendAlpha, blendFactor}},
    {Engine::BlendOperationAlpha, {Device::BlendOpAlpha, blendOperation}},
};
// apply picks a row by position and never compares its key, so a missing or swapped row would
// drive the wrong device state. This check stops the build instead: a new engine state needs its
// row at the matching place in the table.
static_assert(rowsRunUpTo(States, int{Engine::Count}), "one row per render state, in index order");

}  // namespace

void RenderStateSet::apply()
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    for (int index = 0; index < StateCount; ++index) {
        // The value of an entry that is not set must not be sent, as it would overwrite what the
        // device currently holds.
        if (!isSet(index))
            continue;
        // The index serves both the set and the table. For Engine::SourceBlend the row yields
        // Device::SrcBlend and blendFactor, so the stored engine factor is mapped before it is
        // sent.
        const DeviceState& target = States[index].value;
        // Each flagged entry is sent on every apply, without comparing it with what an earlier set
        // sent. The result of the call is not examined.
        d3dDevice->setRenderState(target.state, target.translate(value(index)));
    }
}

}  // namespace QEL::d3d9
