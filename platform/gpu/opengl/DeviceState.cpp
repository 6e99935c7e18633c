/*
 * Stores render, stage and sampler states, transforms, lights and the material as the caller sets
 * them, starting from a full set of defaults. The setters for coded states and transforms check
 * their codes before they index an array, and return false without changing anything when a code
 * is out of range. Changes that feed uniforms also raise the version of the matching uniform
 * group, which is how a program learns that its uploaded values are stale. The getters in the
 * header index directly and rely on the caller for valid codes.
 */
#include "platform/gpu/opengl/DeviceState.h"

namespace QEL::gpu::gl {

namespace {

using RS = RenderState;

// A value by its name in States.h: an enumerator, or a plain number where the state holds one.
struct Default {
    RenderState state;
    uint32_t value;

    // Accepts enumerators, bools and integers alike, so the table can mix them; true is stored as
    // 1.
    template <typename Value>
    constexpr Default(RenderState state, Value value) : state(state), value(static_cast<uint32_t>(value))
    {}
};

constexpr uint32_t allBits = 0xFFFFFFFF;
constexpr uint32_t opaqueWhite = 0xFFFFFFFF;

// A state not listed starts at 0, because renderStates is value-initialised. Float states are held
// as their bit pattern, so floatBits(1) is 0x3F800000 and renderFloat turns it back into 1.
constexpr Default renderDefaults[] = {
    {RS::FillMode, FillMode::Solid},
    {RS::ShadeMode, ShadeMode::Gouraud},
    {RS::ZWriteEnable, true},
    {RS::SrcBlend, Blend::One},
    {RS::DestBlend, Blend::Zero},
    {RS::CullMode, CullMode::Ccw},
    {RS::ZFunc, Cmp::LessEqual},
    {RS::AlphaFunc, Cmp::Always},
    {RS::FogEnd, floatBits(1)},
    {RS::FogDensity, floatBits(1)},
    {RS::StencilFail, StencilOp::Keep},
    {RS::StencilZFail, StencilOp::Keep},
    {RS::StencilPass, StencilOp::Keep},
    {RS::StencilFunc, Cmp::Always},
    {RS::StencilMask, allBits},
    {RS::StencilWriteMask, allBits},
    {RS::TextureFactor, opaqueWhite},
    {RS::Clipping, true},
    {RS::Lighting, true},
    {RS::ColorVertex, true},
    {RS::LocalViewer, true},
    {RS::DiffuseMaterialSource, MaterialColorSource::Color1},
    {RS::SpecularMaterialSource, MaterialColorSource::Color2},
    {RS::PointSize, floatBits(1)},
    {RS::PointSizeMin, floatBits(1)},
    {RS::PointScaleA, floatBits(1)},
    {RS::PointSizeMax, floatBits(64)},
    {RS::ColorWriteEnable, colorWrite::All},
    {RS::BlendOp, BlendOp::Add},
    {RS::CcwStencilFail, StencilOp::Keep},
    {RS::CcwStencilZFail, StencilOp::Keep},
    {RS::CcwStencilPass, StencilOp::Keep},
    {RS::CcwStencilFunc, Cmp::Always},
    {RS::ColorWriteEnable1, colorWrite::All},
    {RS::ColorWriteEnable2, colorWrite::All},
    {RS::ColorWriteEnable3, colorWrite::All},
    {RS::BlendFactor, opaqueWhite},
    {RS::SrcBlendAlpha, Blend::One},
    {RS::DestBlendAlpha, Blend::Zero},
    {RS::BlendOpAlpha, BlendOp::Add},
};

}  // namespace

DeviceState::DeviceState(bool depthBuffer)
{
    for (const Default& d : renderDefaults)
        renderStates[static_cast<uint32_t>(d.state)] = d.value;
    // Kept out of the table because it depends on the constructor's argument.
    renderStates[static_cast<uint32_t>(RS::ZEnable)] = depthBuffer ? 1 : 0;
    using TSS = TextureStageState;
    // One loop serves stages and samplers, as both arrays have maxTextureStages rows. Stage 0
    // multiplies its texture with the current colour and takes alpha from the texture; the later
    // stages start disabled.
    for (uint32_t stage = 0; stage < maxTextureStages; ++stage) {
        auto& s = stageStates[stage];
        s[static_cast<uint32_t>(TSS::ColorOp)] =
            static_cast<uint32_t>(stage == 0 ? TextureOp::Modulate : TextureOp::Disable);
        s[static_cast<uint32_t>(TSS::AlphaOp)] =
            static_cast<uint32_t>(stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable);
        s[static_cast<uint32_t>(TSS::ColorArg1)] = s[static_cast<uint32_t>(TSS::AlphaArg1)] = textureArg::Texture;
        s[static_cast<uint32_t>(TSS::ColorArg2)] = s[static_cast<uint32_t>(TSS::AlphaArg2)] = textureArg::Current;
        s[static_cast<uint32_t>(TSS::ColorArg0)] = s[static_cast<uint32_t>(TSS::AlphaArg0)] = textureArg::Current;
        s[static_cast<uint32_t>(TSS::ResultArg)] = textureArg::Current;
        // Each stage reads the coordinate set of its own number, so stage 3 starts with set 3.
        s[static_cast<uint32_t>(TSS::TexCoordIndex)] = stage;
        auto& sampler = samplerStates[stage];
        for (SamplerState address : {SamplerState::AddressU, SamplerState::AddressV, SamplerState::AddressW})
            sampler[static_cast<uint32_t>(address)] = static_cast<uint32_t>(TextureAddress::Wrap);
        sampler[static_cast<uint32_t>(SamplerState::MagFilter)] = static_cast<uint32_t>(TextureFilter::Point);
        sampler[static_cast<uint32_t>(SamplerState::MinFilter)] = static_cast<uint32_t>(TextureFilter::Point);
        sampler[static_cast<uint32_t>(SamplerState::MaxAnisotropy)] = 1;
    }
}

// Lists the render states whose values reach the programs as uniforms. A state that starts to feed
// a uniform needs a case here, or programs keep using the value they last uploaded.
void DeviceState::touchForRenderState(RenderState state)
{
    switch (state) {
    case RS::Ambient:
        touch(UniformGroup::Lights);
        break;
    case RS::FogColor:
    case RS::FogStart:
    case RS::FogEnd:
    case RS::FogDensity:
        touch(UniformGroup::Fog);
        break;
    case RS::TextureFactor:
    case RS::AlphaRef:
    case RS::AlphaFunc:
    case RS::AlphaTestEnable:
        touch(UniformGroup::Pixel);
        break;
    case RS::PointSize:
    case RS::PointSizeMin:
    case RS::PointSizeMax:
    case RS::PointScaleA:
    case RS::PointScaleB:
    case RS::PointScaleC:
        touch(UniformGroup::Points);
        break;
    default:
        break;
    }
}

bool DeviceState::setRenderState(RenderState state, uint32_t value)
{
    if (!validRenderState(state))
        return false;
    uint32_t& stored = renderStates[static_cast<uint32_t>(state)];
    // Setting the value already held leaves the version alone, which spares an upload.
    if (stored != value) {
        stored = value;
        touchForRenderState(state);
    }
    return true;
}

// No uniform group is touched here, so a uniform derived from a stage state would not be refreshed
// by this call.
bool DeviceState::setStageState(uint32_t stage, TextureStageState state, uint32_t value)
{
    const auto index = static_cast<uint32_t>(state);
    if (stage >= maxTextureStages || index >= stageStateCount)
        return false;
    stageStates[stage][index] = value;
    return true;
}

bool DeviceState::setSamplerState(uint32_t sampler, SamplerState state, uint32_t value)
{
    const auto index = static_cast<uint32_t>(state);
    if (sampler >= maxTextureStages || index >= samplerStateCount)
        return false;
    samplerStates[sampler][index] = value;
    return true;
}

// Texture transform codes start at 16, so code 18 lands in slot 3 + 2 = 5. Any code not recognised
// falls back to slot 0, the world matrix, which is why setTransform validates before calling this.
std::size_t DeviceState::slot(TransformType type)
{
    const auto code = static_cast<uint32_t>(type);
    if (type == TransformType::View)
        return 1;
    if (type == TransformType::Projection)
        return 2;
    if (code >= 16 && code < 16 + maxTextureStages)
        return 3 + (code - 16);
    return 0;
}

bool DeviceState::setTransform(TransformType type, const Matrix& matrix)
{
    if (!validTransform(type))
        return false;
    const auto code = static_cast<uint32_t>(type);
    matrices[slot(type)] = matrix;
    if (type == TransformType::Projection) {
        touch(UniformGroup::Projection);
        touch(UniformGroup::Fog);  // the table fog distance depends on the projection's kind
    } else if (code >= 16 && code < 16 + maxTextureStages) {
        touch(UniformGroup::TextureMatrices);
    } else {
        // Reached for the view as well as the world matrix; the two share one group.
        touch(UniformGroup::World);
    }
    // Lights live in camera space, so they move with the view.
    if (type == TransformType::View)
        touch(UniformGroup::Lights);
    return true;
}

void DeviceState::setLight(uint32_t index, const Light& light)
{
    lights[index] = light;
    // A disabled light contributes nothing to the uniforms, so its new values wait until
    // enableLight raises the version.
    if (enabledLights.contains(index))
        touch(UniformGroup::Lights);
}

bool DeviceState::enableLight(uint32_t index, bool enable)
{
    if (!enable) {
        if (enabledLights.erase(index) > 0)
            touch(UniformGroup::Lights);
        return true;
    }
    // Checked before the limit, so enabling a light that is already on succeeds even when
    // maxActiveLights are in use.
    if (enabledLights.contains(index))
        return true;
    if (enabledLights.size() >= maxActiveLights)
        return false;
    enabledLights.insert(index);
    // Every enabled index must have an entry in lights, because activeLights looks it up with
    // at(), which throws on a missing key.
    if (!lights.contains(index)) {
        Light standard;
        standard.type = LightType::Directional;
        standard.diffuse = {1, 1, 1, 0};
        standard.direction = {0, 0, 1};
        lights[index] = standard;
    }
    touch(UniformGroup::Lights);
    return true;
}

// The limit in enableLight keeps count within the array; entries from count on are null. The
// pointers refer to the map's own nodes, so they stay valid as other lights are added, but a later
// setLight on the same index changes what they show.
std::array<const Light*, maxActiveLights> DeviceState::activeLights(uint32_t& count) const
{
    std::array<const Light*, maxActiveLights> active{};
    count = 0;
    for (uint32_t index : enabledLights)
        active[count++] = &lights.at(index);
    return active;
}

void DeviceState::setMaterial(const Material& material)
{
    currentMaterial = material;
    // Raised even when the material is equal to the old one, unlike in setRenderState.
    touch(UniformGroup::Material);
}

}  // namespace QEL::gpu::gl
