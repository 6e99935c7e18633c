/*
 * Turns a material's properties into techniques, each with one sub-pass, its vertex layout and its
 * states. The constructor reads the properties first, because they and the World's settings decide
 * which builders run. Vertex lighting fills texture stages; per-pixel lighting compiles shader
 * programs and then binds their constants. That order matters, since a constant can be looked up
 * only in a compiled program. Textures, shader texts and fog values come from the World and are
 * taken at build time.
 */
#include "world/Material.h"

#include "world/LightingResources.h"
#include "graphics/MaterialColors.h"
#include "graphics/RenderStateSet.h"
#include "graphics/ShaderConstant.h"
#include "graphics/ShaderOptions.h"
#include "graphics/TextureObject.h"
#include "graphics/Texture2D.h"
#include "graphics/TextureStageSet.h"
#include "world/World.h"

namespace QEL {

namespace {

// Each element is a usage, a usage index and a format. A technique lists the elements its programs
// or stages read.
const VertexElement Position{UsagePosition, 0, Float3};
const VertexElement Normal{UsageNormal, 0, Float3};
const VertexElement TexCoord{UsageTexCoord, 0, Float2};
const VertexElement Tangent{UsageTangent, 0, Float4};
const VertexElement Colour{UsageColour, 0, PackedColour};

// Replaces whatever the slot held. The one sub-pass added here is what the builders fetch with
// subPasses.back(), and the stream map is built only after every element is in. The returned
// reference lasts as long as the slot keeps this technique.
Technique& newTechnique(std::unique_ptr<Technique>& slot, std::initializer_list<VertexElement> layout)
{
    slot = std::make_unique<Technique>();
    slot->addSubPass();
    for (const VertexElement& element : layout)
        slot->streamMap->addElement(element);
    slot->streamMap->build();
    return *slot;
}

bool present(const TextureObject* texture)
{
    // Both tests are needed: the object can exist while its texture pointer is null, which is the
    // only way a local TextureObject passed by address can be absent.
    return texture != nullptr && texture->texture != nullptr;
}

// A texture's colour seen from afar: its smallest mip level, averaged.
Vector4 averageColour(const Texture2D& texture)
{
    // The chain may stop before 1 x 1, so every texel of the last level is counted: a 2 x 1 level
    // is summed over two texels and scaled by 0.5.
    const Surface& smallest = texture.level(texture.levelCount() - 1);
    Vector4 sum{0, 0, 0, 0};
    for (int y = 0; y < smallest.height(); ++y)
        for (int x = 0; x < smallest.width(); ++x)
            sum += smallest.readPixel(x, y);
    return sum * (1.0f / float(smallest.width() * smallest.height()));
}

// A fixed-function stage reading `texture` with texture coordinates 0, wrapped, trilinear.
TextureStage textureStage(Texture* texture)
{
    TextureStage stage;
    stage.setTexture(texture);
    stage.setAddressModes(AddressWrap, AddressWrap, AddressWrap);
    stage.setFilter(FilterTrilinear, 0);
    stage.setTexCoordIndex(0);
    return stage;
}

// Both programs come from the same text and receive the same options. Call this before looking up
// any constant of the pass.
void compilePrograms(SubPass& pass, const std::string& source, const Material::ProgramEntries& entries,
                     const ShaderOptions& options)
{
    pass.useVertexProgram();
    pass.usePixelProgram();
    pass.getVertexProgram()->compileWithOptions(source, entries.vertexProfile, entries.vertexEntry, options);
    pass.getPixelProgram()->compileWithOptions(source, entries.pixelProfile, entries.pixelEntry, options);
}

// Looks the constant up and registers it with the pass. The caller then gives it a value or a
// source through the returned reference.
ShaderConstant& vertexConstant(SubPass& pass, const char* name)
{
    ShaderConstant* constant = pass.getVertexProgram()->getConstant(name);
    pass.addVertexConstant(constant);
    return *constant;
}

ShaderConstant& pixelConstant(SubPass& pass, const char* name)
{
    ShaderConstant* constant = pass.getPixelProgram()->getConstant(name);
    pass.addPixelConstant(constant);
    return *constant;
}

// For the techniques the World draws with no per-object constant but the world matrix.
void resolveWorldMatrix(Technique& technique)
{
    // The constant is kept in the technique's worldMatrix and not added to the pass. The two
    // lighting techniques do not use this; their "matWorld" travels in the object's override
    // lists.
    technique.worldMatrix = technique.subPasses.front().getVertexProgram()->getConstant("matWorldMatrix");
    technique.worldMatrix->source = ConstantSource::WorldMatrix;
}

void addViewProjection(SubPass& pass, const char* name)
{
    vertexConstant(pass, name).source = ConstantSource::ViewProjectionMatrix;
}

// One address mode serves all three axes. The sampler is filled in once, when the material is
// built.
void addSampler(SubPass& pass, const char* name, Texture* texture, int32_t address = AddressWrap)
{
    pixelConstant(pass, name).value.setSampler(texture, address, address, address, FilterTrilinear, 0);
}

void addSampler(SubPass& pass, const char* name, const TextureObject* texture)
{
    // Dereferences the object, so a null TextureObject must be ruled out by the caller.
    addSampler(pass, name, texture->texture);
}

}  // namespace

Material::Material(World& world, const PropertySet& properties) : device(world.device)
{
    readProperties(properties);
    // The mode is chosen once, so a later change of the setting does not alter a built material.
    // Under per-pixel lighting the additive flag is handled inside buildPixelLit.
    if (world.settings.pixelLighting)
        buildPixelLit(world);
    else if (additive)
        buildAdditiveVertexLit(world);
    else
        buildOpaqueVertexLit(world);
}

Material::~Material() = default;

void Material::readProperties(const PropertySet& properties)
{
    diffuseMapName = getString(properties, "diffusemap");
    normalMapName = getString(properties, "normalmap");
    specularMapName = getString(properties, "specularmap");
    emissiveMapName = getString(properties, "emissivemap");
    // The property holds only a colour; alpha is fixed at 1.
    diffuseColour = toVector4(getColour(properties, "diffusecolor"), 1);
    shininess = getFloat(properties, "shininess");
    alphaTested = getBool(properties, "alphatested");
    additive = getBool(properties, "additive");
    doubleSided = getBool(properties, "doublesided");
    wireframe = getBool(properties, "wireframe");
}

void Material::setGeometryStates(Pass& pass) const
{
    // Takes either a whole technique, as the vertex-lit builders pass, or a sub-pass, as the
    // shader builders do. Both states are written in every case, so neither depends on what an
    // earlier draw left behind.
    RenderStateSet& states = *pass.getRenderStates();
    states.setState(RenderState::FillMode, wireframe ? Fill::Wireframe : Fill::Solid);
    states.setState(RenderState::CullMode, doubleSided ? Cull::None : Cull::Clockwise);
    pass.useRenderStates();
}

void Material::setAlphaTestState(Pass& pass) const
{
    // The 0 is written out as well, so a material without alpha testing turns the test off.
    pass.getRenderStates()->setState(RenderState::AlphaTest, alphaTested ? 1 : 0);
    pass.useRenderStates();
}

void Material::buildOpaqueVertexLit(World& world)
{
    Technique& technique = newTechnique(opaqueTechnique, {Position, Normal, TexCoord});
    SubPass& pass = technique.subPasses.back();
    MaterialColors& colours = *technique.getMaterialColors();
    colours.diffuse = diffuseColour;
    // The highlight of per-pixel lighting, as sharp and in the specular map's average colour,
    // so that a surface shines as much in both lighting modes. Only that colour is kept, so
    // the map is read past the World's texture cache, which would hold it for good.
    TextureObject specularMap;
    if (!specularMapName.empty())
        specularMap.loadFile(world.assetPath + specularMapName);
    // Without a specular texture the specular colour is left alone and SpecularEnable is written
    // as off further down.
    const bool highlighted = present(&specularMap);
    if (highlighted) {
        colours.specular = averageColour(*specularMap.texture);
        colours.specular.w = 0;
    }
    // The same scaling as the "shininess" constant in buildLit, so a property of 0.25 means a
    // power of 25 in both modes.
    colours.power = shininess * 100;
    technique.useMaterialColors();
    setGeometryStates(technique);

    RenderStateSet& states = *pass.getRenderStates();
    states.setState(RenderState::Lighting, 1);
    states.setState(RenderState::SpecularEnable, highlighted);
    // The vertex layout carries no colour, so diffuse and specular are both taken from the
    // material colours set above.
    states.setState(RenderState::DiffuseMaterialSource, MaterialSource::Material);
    states.setState(RenderState::SpecularMaterialSource, MaterialSource::Material);
    setAlphaTestState(pass);

    // Stages run in the order they are added, each able to read the previous result as Current, so
    // the diffuse stage has to come before the emissive one.
    TextureStageSet& stages = *pass.getTextureStages();
    bool diffuseMapped = !diffuseMapName.empty();
    if (diffuseMapped) {
        TextureStage stage = textureStage(world.getTexture(diffuseMapName)->texture);
        // The texture is multiplied by the lit diffuse colour, while alpha comes from the texture
        // alone.
        stage.setColorOp(StageOp::Modulate, StageArg::Texture, StageArg::Diffuse);
        stage.setAlphaOp(StageOp::SelectArg1, StageArg::Texture, StageArg::Texture);
        stages.addStage(stage);
        // Only a textured surface takes the lights assigned to it.
        pass.lit = true;
    }
    // After a diffuse stage the emissive texture is added to the lit result, so it shows even
    // where no light falls. With no diffuse map this is the first stage, and its texture colour is
    // the surface colour.
    if (!emissiveMapName.empty()) {
        TextureStage stage = textureStage(world.getTexture(emissiveMapName)->texture);
        if (diffuseMapped)
            stage.setColorOp(StageOp::Add, StageArg::Texture, StageArg::Current);
        else
            stage.setColorOp(StageOp::SelectArg1, StageArg::Texture, StageArg::Texture);
        stage.setAlphaOp(StageOp::Disable, StageArg::Texture, StageArg::Texture);
        stages.addStage(stage);
    }
    pass.useTextureStages();
}

void Material::buildAdditiveVertexLit(World& world)
{
    // The layout has no normal because nothing here is lit: the single stage passes the texture's
    // colour and alpha through unchanged. SelectArg1 ignores the second argument.
    Technique& technique = newTechnique(additiveTechnique, {Position, TexCoord});
    SubPass& pass = technique.subPasses.back();
    setAlphaTestState(pass);
    setGeometryStates(technique);
    if (!diffuseMapName.empty()) {
        TextureStage stage = textureStage(world.getTexture(diffuseMapName)->texture);
        stage.setColorOp(StageOp::SelectArg1, StageArg::Texture, StageArg::Diffuse);
        stage.setAlphaOp(StageOp::SelectArg1, StageArg::Texture, StageArg::Texture);
        pass.getTextureStages()->addStage(stage);
    }
    pass.useTextureStages();
}

void Material::buildPixelLit(World& world)
{
    world.lightingResources();
    // The builders below read these members for their options and samplers, so they must be set
    // first.
    diffuseTexture = world.getTexture(diffuseMapName);
    normalTexture = world.getTexture(normalMapName);
    specularTexture = world.getTexture(specularMapName);
    emissiveTexture = world.getTexture(emissiveMapName);
    // Additive materials get neither depth nor lighting technique, so lit() is false for them.
    // Others get exactly one of the two lighting techniques.
    if (!additive) {
        buildDepth(world);
        if (world.combinesLights())
            buildCombined(world);
        else
            buildLighting(world);
    }
    // Built for additive materials too, and alongside the combined technique.
    buildEmissive(world);
    buildFog(world);
}

void Material::buildDepth(World& world)
{
    Technique& technique = newTechnique(depthTechnique, {Position, TexCoord});
    SubPass& pass = technique.subPasses.back();
    ShaderOptions options;
    // Depth depends on the texture only where alpha testing can reject pixels. The sampler below
    // is bound under the same condition as this option.
    options.setBool("optTexture", alphaTested);
    compilePrograms(pass, world.lightingResources().zfillSource, {"vs_main", ProfileVS11, "ps_main", ProfilePS11},
                    options);
    addViewProjection(pass, "matProjViewMatrix");
    resolveWorldMatrix(technique);
    setAlphaTestState(pass);
    if (alphaTested)
        addSampler(pass, "diffuseTexture", diffuseTexture);
    setGeometryStates(pass);
}

void Material::buildLighting(World& world)
{
    SubPass& pass = buildLit(world, lightingTechnique, {"vs_main", ProfileVS11, "ps_main", ProfilePS20});
    // Mirroring reads a coordinate of -0.5 as 0.5 and holds anything beyond 1 at the edge, so the
    // one octant stored in the volume serves all directions around the light.
    addSampler(pass, "attenuationMap", world.lightingResources().attenuationVolume.get(), AddressMirrorOnce);
    // Only the highlight needs the viewer's position here, so it is bound under the condition that
    // sets optSpecular.
    if (specularLit(world))
        vertexConstant(pass, "viewPosition").source = ConstantSource::CameraPosition;
    perLightConstants = std::make_unique<PerLightConstants>(pass);
}

void Material::buildCombined(World& world)
{
    SubPass& pass = buildLit(world, combinedTechnique, {"vs_lights", ProfileVS30, "ps_lights", ProfilePS30});
    // This also binds "viewPosition" to the pixel program, with or without a highlight, since the
    // fog needs it.
    addFogConstants(world, pass);
    pixelConstant(pass, "fogColor").value.setFloat4(world.clearColour);
    // Must match the condition of optEmissive in buildLit.
    if (!emissiveMapName.empty())
        addSampler(pass, "emissiveMap", emissiveTexture);
    combinedConstants = std::make_unique<CombinedLightConstants>(pass);
}

// The options describe which maps exist, and each optional constant is bound under the condition
// of its option, because looking up an unknown constant throws. Constants that only one technique
// has are left to the caller, who gets the sub-pass back for that.
SubPass& Material::buildLit(World& world, std::unique_ptr<Technique>& slot, const ProgramEntries& entries)
{
    Technique& technique = newTechnique(slot, {Position, TexCoord, Normal, Tangent});
    SubPass& pass = technique.subPasses.back();
    bool specular = specularLit(world);
    ShaderOptions options;
    options.setBool("optSpecular", specular);
    options.setBool("optBumpMap", present(normalTexture));
    options.setBool("optSpecMap", present(specularTexture));
    // Only the combined technique adds the emissive map; the file declares it for both.
    options.setBool("optEmissive", !emissiveMapName.empty());
    compilePrograms(pass, world.lightingResources().perPixelSource, entries, options);

    addViewProjection(pass, "matViewProj");
    addSampler(pass, "diffuseMap", diffuseTexture);
    pixelConstant(pass, "diffuseColor").value.setFloat4(diffuseColour);
    if (present(normalTexture))
        addSampler(pass, "normalMap", normalTexture);
    if (specular) {
        addSampler(pass, "specularMap", specularTexture);
        pixelConstant(pass, "shininess").value.setFloat(shininess * 100);
    }
    setAlphaTestState(pass);
    setGeometryStates(pass);
    return pass;
}

bool Material::specularLit(const World& world) const
{
    // A material without a specular map gets no highlight, whatever its shininess.
    return present(specularTexture) && world.settings.specular;
}

// The fog colour is left to the callers, because additive surfaces have none.
void Material::addFogConstants(const World& world, SubPass& pass) const
{
    pixelConstant(pass, "viewPosition").source = ConstantSource::CameraPosition;
    pixelConstant(pass, "density").value.setFloat(world.fogDensity);
}

void Material::buildEmissive(World& world)
{
    Technique& technique = newTechnique(emissiveTechnique, {Position, TexCoord});
    SubPass& pass = technique.subPasses.back();
    ShaderOptions options;
    // Without an emissive map the technique is still built, from the untextured variant, and only
    // the diffuse map is bound.
    options.setBool("optTextured", !emissiveMapName.empty());
    compilePrograms(pass, world.glowSource(), {"vs_emissive", ProfileVS11, "ps_emissive", ProfilePS20}, options);
    if (!emissiveMapName.empty())
        addSampler(pass, "emissiveMap", emissiveTexture);
    addSampler(pass, "diffuseMap", diffuseTexture);
    addViewProjection(pass, "matViewProjMatrix");
    resolveWorldMatrix(technique);
    setGeometryStates(pass);
    setAlphaTestState(pass);
}

void Material::buildFog(World& world)
{
    Technique& technique = newTechnique(fogTechnique, {Position, TexCoord, Colour});
    SubPass& pass = technique.subPasses.back();
    ShaderOptions options;
    options.setBool("optAdditive", additive);
    compilePrograms(pass, world.lightingResources().fogSource, {"vs_main", ProfileVS11, "ps_main", ProfilePS20},
                    options);
    addViewProjection(pass, "matViewProjMatrix");
    resolveWorldMatrix(technique);
    addFogConstants(world, pass);
    // An additive surface needs its own texture to be faded, while an opaque one blends towards
    // the World's clear colour. The branches follow optAdditive, so each variant gets only the
    // constants meant for it.
    if (additive)
        addSampler(pass, "diffuseMap", diffuseTexture);
    else
        pixelConstant(pass, "fogColor").value.setFloat4(world.clearColour);
    setGeometryStates(pass);
}

}  // namespace QEL
