/*
 * Reduces the state of a draw to two small keys, one for each generated half of the program. The
 * pixel key is built first: the vertex key reads it to learn which varyings to write and whether
 * shading is flat. Where one half is a compiled program, its varyings take the place of the
 * computed ones. Several out-of-range or idle values fold to a default, so draws that differ only
 * there share a key.
 */
#include "platform/gpu/opengl/KeyBuilder.h"

namespace QEL::gpu::gl {

namespace {

using RS = RenderState;
using TSS = TextureStageState;

// Only the source and the two modifiers mean anything to the stage program.
uint8_t stageArgument(uint32_t value)
{
    return static_cast<uint8_t>(value & (textureArg::SelectMask | textureArg::Complement | textureArg::AlphaReplicate));
}

// Modes 1 to 3 pass through; anything else counts as no fog, 0.
uint8_t fogModeOf(uint32_t mode)
{
    return mode >= 1 && mode <= 3 ? static_cast<uint8_t>(mode) : 0;
}

bool tableFog(const DeviceState& state)
{
    return fogModeOf(state.renderState(RS::FogTableMode)) != 0;
}

uint32_t coordinateComponents(const DrawContext& draw, uint32_t stage)
{
    const uint32_t index = draw.state.stageState(stage, TSS::TexCoordIndex);
    // The high half of the index selects generated coordinates, the low half a vertex coordinate
    // set.
    if ((index >> 16) != 0)
        return 3;  // generated coordinates are three-component
    return draw.declaration.components(DeclUsage::TexCoord, index & 0xFFFF);
}

uint8_t projectedCount(const DrawContext& draw, uint32_t stage)
{
    const uint32_t flags = draw.state.stageState(stage, TSS::TextureTransformFlags);
    if ((flags & textureTransformFlags::Projected) == 0)
        return 0;
    const uint32_t count = flags & 0xFF;
    // When the count is 0 or above 4, the coordinate's own size decides: a two-component set gives
    // 2, a one-component set 0, which means no projection. A count of 1 also ends as 0.
    const uint32_t components = count >= 1 && count <= 4 ? count : coordinateComponents(draw, stage);
    return static_cast<uint8_t>(components >= 2 ? components : 0);
}

StageKey stageKey(const DrawContext& draw, uint32_t stage)
{
    const DeviceState& s = draw.state;
    StageKey key;
    key.colorOp = static_cast<uint8_t>(s.stageState(stage, TSS::ColorOp));
    key.colorArg0 = stageArgument(s.stageState(stage, TSS::ColorArg0));
    key.colorArg1 = stageArgument(s.stageState(stage, TSS::ColorArg1));
    key.colorArg2 = stageArgument(s.stageState(stage, TSS::ColorArg2));
    key.alphaOp = static_cast<uint8_t>(s.stageState(stage, TSS::AlphaOp));
    key.alphaArg0 = stageArgument(s.stageState(stage, TSS::AlphaArg0));
    key.alphaArg1 = stageArgument(s.stageState(stage, TSS::AlphaArg1));
    key.alphaArg2 = stageArgument(s.stageState(stage, TSS::AlphaArg2));
    key.resultArg = stageArgument(s.stageState(stage, TSS::ResultArg));
    key.textureKind = draw.textureKinds[stage];
    // With no texture bound, the projection flag must not make a different key.
    key.projectedCount = key.textureKind ? projectedCount(draw, stage) : 0;
    return key;
}

// Table fog wins over vertex fog, and buildVertexKey then leaves its fog mode at 0, so the two
// halves do not both compute it. With no table mode the result is Vertex, even if the vertex mode
// is 0 too.
PixelFog pixelFog(const DeviceState& state)
{
    if (!state.renderFlag(RS::FogEnable))
        return PixelFog::None;
    switch (fogModeOf(state.renderState(RS::FogTableMode))) {
    case 1:
        return PixelFog::TableExp;
    case 2:
        return PixelFog::TableExp2;
    case 3:
        return PixelFog::TableLinear;
    default:
        return PixelFog::Vertex;
    }
}

// A colour the declaration lacks falls back to 0, the material: source 2 without a second colour
// gives 0, not the first colour. With ColorVertex off, `fallback` replaces the state.
uint8_t materialSource(const DrawContext& draw, RenderState state, uint32_t fallback)
{
    const uint32_t source = draw.state.renderFlag(RS::ColorVertex) ? draw.state.renderState(state) : fallback;
    if (source == 1 && draw.declaration.components(DeclUsage::Color, 0))
        return 1;
    if (source == 2 && draw.declaration.components(DeclUsage::Color, 1))
        return 2;
    return 0;
}

void setLighting(VertexKey& key, const DrawContext& draw)
{
    const DeviceState& s = draw.state;
    key.lighting = true;
    key.normalizeNormals = s.renderFlag(RS::NormalizeNormals);
    key.localViewer = s.renderFlag(RS::LocalViewer);
    key.specular = s.renderFlag(RS::SpecularEnable);
    key.diffuseSource = materialSource(draw, RS::DiffuseMaterialSource, 0);
    key.ambientSource = materialSource(draw, RS::AmbientMaterialSource, 0);
    key.specularSource = materialSource(draw, RS::SpecularMaterialSource, 0);
    key.emissiveSource = materialSource(draw, RS::EmissiveMaterialSource, 0);
    uint32_t count = 0;
    const auto lights = s.activeLights(count);
    for (uint32_t i = 0; i < count; ++i) {
        const LightType type = lights[i]->type;
        // Types other than spot and directional become point lights; entries from `count` on keep
        // their default.
        key.lightTypes[i] =
            static_cast<uint8_t>(type == LightType::Spot || type == LightType::Directional ? type : LightType::Point);
    }
}

TexCoordKey texCoordKey(const DeviceState& state, uint32_t stage)
{
    const uint32_t index = state.stageState(stage, TSS::TexCoordIndex);
    const uint32_t count = state.stageState(stage, TSS::TextureTransformFlags) & 0xFF;
    TexCoordKey key;
    const uint32_t generation = index >> 16;
    // Index 0x20001 has generation 2, so its set number is dropped and `index` is 0. A plain 9
    // reads vertex set 1, as only the low three bits stay.
    key.source = generation >= 1 && generation <= 4 ? static_cast<TexCoordSource>(generation) : TexCoordSource::Vertex;
    key.index = key.source == TexCoordSource::Vertex ? static_cast<uint8_t>(index & 7) : 0;
    key.transformCount = static_cast<uint8_t>(count <= 4 ? count : 4);
    return key;
}

}  // namespace

PixelKey buildPixelKey(const DrawContext& draw)
{
    const DeviceState& s = draw.state;
    PixelKey key;
    // Stages end at the first disabled one, whatever later ones hold. The bound is tested first,
    // so no stage past the last is read.
    while (key.stageCount < maxTextureStages &&
           s.stageState(key.stageCount, TSS::ColorOp) != static_cast<uint32_t>(TextureOp::Disable)) {
        key.stages[key.stageCount] = stageKey(draw, key.stageCount);
        ++key.stageCount;
    }
    key.specular = s.renderFlag(RS::SpecularEnable);
    key.flat = !draw.vertexProgram && s.renderState(RS::ShadeMode) == static_cast<uint32_t>(ShadeMode::Flat);
    key.pointSprite = draw.primitive == PrimitiveType::PointList && s.renderFlag(RS::PointSpriteEnable);
    key.fog = pixelFog(s);
    // Comes last, because varyingsNeeded works from the fields set above.
    key.inputs = draw.vertexProgram ? draw.vertexProgram->varyings() : varyingsNeeded(key);
    return key;
}

VertexKey buildVertexKey(const DrawContext& draw, const PixelKey* pixel)
{
    const DeviceState& s = draw.state;
    const GLVertexDeclaration& d = draw.declaration;
    VertexKey key;
    key.pretransformed = d.pretransformed();
    key.hasNormal = d.components(DeclUsage::Normal, 0) > 0;
    key.hasColor0 = d.components(DeclUsage::Color, 0) > 0;
    key.hasColor1 = d.components(DeclUsage::Color, 1) > 0;
    for (uint32_t i = 0; i < 8; ++i)
        key.inputTexCoordSize[i] = static_cast<uint8_t>(d.components(DeclUsage::TexCoord, i));
    // Without a pixel key the draw must carry a compiled pixel program, which is dereferenced
    // here.
    key.outputs = pixel ? varyingsNeeded(*pixel) : draw.pixelProgram->varyings();
    if (s.renderFlag(RS::Lighting) && !key.pretransformed)
        setLighting(key, draw);
    key.flat = pixel && pixel->flat;
    key.pointScale = s.renderFlag(RS::PointScaleEnable);
    if (s.renderFlag(RS::FogEnable) && !tableFog(s)) {
        key.fogMode = fogModeOf(s.renderState(RS::FogVertexMode));
        key.rangeFog = key.fogMode != 0 && s.renderFlag(RS::RangeFogEnable);
    }
    // Entry 2 + stage of the outputs belongs to that stage's coordinates. Stages that are not
    // output keep a default key, so their leftover state does not matter.
    for (uint32_t stage = 0; stage < 8; ++stage)
        if (key.outputs.components[2 + stage])
            key.texCoords[stage] = texCoordKey(s, stage);
    return key;
}

}  // namespace QEL::gpu::gl
