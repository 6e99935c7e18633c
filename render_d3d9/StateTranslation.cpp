/*
 * Maps engine codes for render states, texture stages and lights to Direct3D 9 values, in
 * functions that keep no state. Codes that run in step with the device's go through plusOne, fog
 * modes and material sources pass unchanged when known, and stage operations and argument sources
 * are looked up in keyed tables. The static_asserts tie the code ranges to the enumerations, so
 * moving a checked end of either numbering stops the build.
 */
#include "render_d3d9/StateTranslation.h"

#include "core/KeyedRows.h"
#include "graphics/RenderStates.h"
#include "graphics/TextureStage.h"
#include "platform/gpu/States.h"

namespace QEL::d3d9 {

namespace {

// Engine codes that start at 0 where the device's start at 1: each range ends one apart.
template <typename DeviceCode>
constexpr bool endsOneApart(uint32_t engineLast, DeviceCode deviceLast)
{
    // Compares just the last codes of the two ranges; the codes before them must follow the
    // device's order on their own for plusOne to be right.
    return static_cast<uint32_t>(deviceLast) == engineLast + 1;
}
static_assert(endsOneApart(Blend::InverseFactor, gpu::Blend::InvBlendFactor));
static_assert(endsOneApart(Compare::Always, gpu::Cmp::Always));
static_assert(endsOneApart(StencilOp::Decrement, gpu::StencilOp::Decr));
static_assert(endsOneApart(BlendOp::Maximum, gpu::BlendOp::Max));
static_assert(endsOneApart(Fill::Solid, gpu::FillMode::Solid));
static_assert(endsOneApart(Cull::CounterClockwise, gpu::CullMode::Ccw));
static_assert(endsOneApart(Shade::Gouraud, gpu::ShadeMode::Gouraud));

// `last` is the highest valid code and is itself included. For comparison it is 7, so 7 becomes 8
// and 8 becomes 0. A negative number converted to uint32_t is far above the range and becomes 0 as
// well.
uint32_t plusOne(uint32_t code, uint32_t last)
{
    return code <= last ? code + 1 : 0;
}

constexpr KeyedRow<int, gpu::TextureOp> StageOperations[] = {
    {StageOp::Disable, gpu::TextureOp::Disable},
    {StageOp::SelectArg1, gpu::TextureOp::SelectArg1},
    {StageOp::SelectArg2, gpu::TextureOp::SelectArg2},
    {StageOp::Modulate, gpu::TextureOp::Modulate},
    {StageOp::Modulate2x, gpu::TextureOp::Modulate2x},
    {StageOp::Modulate4x, gpu::TextureOp::Modulate4x},
    {StageOp::Add, gpu::TextureOp::Add},
    {StageOp::AddSigned, gpu::TextureOp::AddSigned},
    {StageOp::AddSigned2x, gpu::TextureOp::AddSigned2x},
    {StageOp::Subtract, gpu::TextureOp::Subtract},
    {StageOp::AddSmooth, gpu::TextureOp::AddSmooth},
};
static_assert(rowsRunFromTo(StageOperations, int{StageOp::Disable}, int{StageOp::AddSmooth}));

constexpr KeyedRow<int, uint32_t> StageSources[] = {
    {StageArg::Diffuse, gpu::textureArg::Diffuse}, {StageArg::Current, gpu::textureArg::Current},
    {StageArg::Texture, gpu::textureArg::Texture}, {StageArg::Specular, gpu::textureArg::Specular},
    {StageArg::Temp, gpu::textureArg::Temp},
};
static_assert(rowsRunFromTo(StageSources, int{StageArg::Diffuse}, int{StageArg::Temp}));

constexpr uint32_t EngineKeptBit = 0x400;

}  // namespace

uint32_t blendFactor(uint32_t code)
{
    return plusOne(code, Blend::InverseFactor);
}
uint32_t comparison(uint32_t code)
{
    return plusOne(code, Compare::Always);
}
uint32_t stencilOperation(uint32_t code)
{
    return plusOne(code, StencilOp::Decrement);
}
uint32_t blendOperation(uint32_t code)
{
    return plusOne(code, BlendOp::Maximum);
}
uint32_t fillMode(uint32_t code)
{
    return plusOne(code, Fill::Solid);
}
uint32_t cullMode(uint32_t code)
{
    return plusOne(code, Cull::CounterClockwise);
}
uint32_t shadeMode(uint32_t code)
{
    return plusOne(code, Shade::Gouraud);
}
// Tests Exp to Linear as a single range, which relies on these codes lying next to each other and
// matching the device's numbers.
uint32_t fogMode(uint32_t code)
{
    return code >= Fog::Exp && code <= Fog::Linear ? code : Fog::None;
}
uint32_t materialSource(uint32_t code)
{
    return code == MaterialSource::Colour1 || code == MaterialSource::Colour2 ? code : MaterialSource::Material;
}
// The identity, with the same signature as the translators above, for states whose engine value is
// already the device's.
uint32_t asStored(uint32_t value)
{
    return value;
}

uint32_t stageOperation(int code)
{
    return static_cast<uint32_t>(valueOfCode(StageOperations, code, gpu::TextureOp::Modulate));
}

// Builds the result from three separate parts of the code. The low byte picks the source, so flag
// bits cannot disturb the lookup. Texture with 0x200 set gives the device's Texture | 0x10, and
// with 0x600 set it gives Texture | 0x10 | 0x400. Other high bits are dropped.
uint32_t stageArgument(int code)
{
    const auto bits = static_cast<uint32_t>(code);
    const uint32_t source = valueOfCode(StageSources, bits & 0xFF, gpu::textureArg::Diffuse);
    const uint32_t complement = (bits & StageArg::Complement) != 0 ? gpu::textureArg::Complement : 0;
    return source | complement | (bits & EngineKeptBit);
}

// The type is a plain number, so 0, 3 and negative values also end up as point lights.
gpu::LightType lightType(int type)
{
    return type == 1 || type == 2 ? gpu::LightType::Directional : gpu::LightType::Point;
}

}  // namespace QEL::d3d9
