/*
 * Builds materials from property lists on a recording device and checks the techniques, texture
 * stages, shader constants and render states that come out, without drawing a frame. A typical
 * test sets up the World for vertex or pixel lighting, writes the textures that are to be found,
 * builds the Material and inspects its passes; a texture that is named but not written plays the
 * missing file. The shader versions the device reports decide between a separate lighting
 * technique and a combined one. Two further groups check the light fall-off volume and the error
 * raised when a shader file is absent.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "world/LightingResources.h"
#include "world/Material.h"
#include "graphics/MaterialColors.h"
#include "graphics/TextureObject.h"
#include "graphics/Texture3D.h"
#include "tests/graphics/ExpectException.h"
#include "tests/world/WorldFixture.h"

namespace QEL::test {
namespace {

using Operation = std::array<int, 3>;

// Packs a stage's operation and both arguments into one value, so that a test compares the three
// together and a failure prints them all.
Operation colourOp(const TextureStage& stage)
{
    return {stage.colorOp, stage.colorArg1, stage.colorArg2};
}
Operation alphaOp(const TextureStage& stage)
{
    return {stage.alphaOp, stage.alphaArg1, stage.alphaArg2};
}

class MaterialBuild : public WorldFixture {
protected:
    // A 2 x 2 specular map of four colours whose average is (50, 50, 20) / 255.
    void writeUnevenSpecularMap(const std::string& name)
    {
        std::ofstream file(assets / name, std::ios::binary);
        const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
        // The bytes are in the order blue, green, red: red averages (200 + 0 + 0 + 0) / 4 = 50,
        // green (100 + 100 + 0 + 0) / 4 = 50 and blue (0 + 40 + 40 + 0) / 4 = 20. No single pixel
        // has this colour, so reading one texel instead of averaging would fail the test.
        const uint8_t bgrPixels[12] = {0, 100, 200, 40, 100, 0, 40, 0, 0, 0, 0, 0};
        file.write(reinterpret_cast<const char*>(header), sizeof header);
        file.write(reinterpret_cast<const char*>(bgrPixels), sizeof bgrPixels);
    }

    static SubPass& onlyPass(Technique* technique)
    {
        // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void. The
        // test runs on after a failed EXPECT, so callers must pass a technique that exists and has
        // a pass.
        EXPECT_NE(technique, nullptr);
        EXPECT_EQ(technique->subPasses.size(), 1u);
        return technique->subPasses.front();
    }

    // static_cast does not check the type: this holds only for passes whose programs are
    // RecordingProgram objects, which keep the entry, profile and source for the tests to read.
    static const RecordingProgram& vertexProgram(SubPass& pass)
    {
        return static_cast<const RecordingProgram&>(*pass.getVertexProgram());
    }

    static const RecordingProgram& pixelProgram(SubPass& pass)
    {
        return static_cast<const RecordingProgram&>(*pass.getPixelProgram());
    }

    static std::vector<std::string> constantNames(const std::vector<ShaderConstant*>& constants)
    {
        // The order is kept, so the expected lists also fix the position of each constant, which
        // the tests rely on when they index pixelConstants by number.
        std::vector<std::string> names;
        for (const ShaderConstant* constant : constants)
            names.push_back(static_cast<const RecordingConstant*>(constant)->name);
        return names;
    }

    // Reduces the vertex layout to (usage, data type) pairs in stream order, so an element that is
    // missing, added or moved shows up as a difference.
    static std::vector<std::pair<int, int>> layout(const Technique& technique)
    {
        std::vector<std::pair<int, int>> elements;
        for (int i = 0; i < technique.streamMap->elementCount; ++i)
            elements.emplace_back(technique.streamMap->elements[i].usage, technique.streamMap->elements[i].dataType);
        return elements;
    }

    static uint32_t state(Pass& pass, int index)
    {
        const RenderStateSet* states = pass.getRenderStates();
        // Presence is checked first, so a state expected to be 0 has to be set to 0 and cannot
        // pass by being left out.
        EXPECT_TRUE(states->isSet(index)) << "state " << index;
        return states->value(index);
    }
};

TEST_F(MaterialBuild, PropertiesAreReadWithTheirDefaults)
{
    setUpWorld(false);
    // Colour text is scaled from 0..255 to 0..1, so 128 gives 128 / 255 = 0.50196; w, which the
    // text does not give, becomes 1. The upper-case TRUE is there to miss the exact match.
    Material material(
        world, {{"diffusecolor", "255 128 0"}, {"additive", "TRUE"}, {"shininess", "0.25"}, {"doublesided", "true"}});
    EXPECT_FLOAT_EQ(material.diffuseColour.x, 1);
    EXPECT_NEAR(material.diffuseColour.y, 0.50196f, 1e-5f);
    EXPECT_EQ(material.diffuseColour.z, 0);
    EXPECT_EQ(material.diffuseColour.w, 1);
    EXPECT_FALSE(material.additive) << "only the exact text true counts";
    EXPECT_TRUE(material.doubleSided);
    EXPECT_FALSE(material.alphaTested);
    EXPECT_FLOAT_EQ(material.shininess, 0.25f);
    EXPECT_TRUE(material.diffuseMapName.empty());
}

TEST_F(MaterialBuild, VertexLitOpaqueModulatesTheDiffuseMapAndAddsTheEmissiveMap)
{
    setUpWorld(false);
    // Only the diffuse and specular maps are written; e.tga is left out to show that the emissive
    // stage is still built when its texture cannot be found.
    writeTexture("d.tga");
    writeUnevenSpecularMap("s.tga");
    Material material(world, {{"diffusemap", "d.tga"},
                              {"emissivemap", "e.tga"},
                              {"diffusecolor", "255 255 255"},
                              {"specularmap", "s.tga"},
                              {"shininess", "0.3"},
                              {"wireframe", "true"},
                              {"alphatested", "true"}});
    ASSERT_NE(material.opaqueTechnique, nullptr);
    EXPECT_EQ(material.additiveTechnique, nullptr);
    EXPECT_EQ(material.lightingTechnique, nullptr);
    Technique& technique = *material.opaqueTechnique;
    EXPECT_EQ(layout(technique), (std::vector<std::pair<int, int>>{{0, 2}, {3, 2}, {5, 1}}));
    const MaterialColors& colours = *technique.getMaterialColors();
    EXPECT_EQ(colours.diffuse, (Vector4{1, 1, 1, 1}));
    // Half a step of 1/255 leaves room for rounding in the average.
    EXPECT_NEAR(colours.specular.x, 50 / 255.0f, 0.5f / 255) << "the specular map's average colour";
    EXPECT_NEAR(colours.specular.y, 50 / 255.0f, 0.5f / 255);
    EXPECT_NEAR(colours.specular.z, 20 / 255.0f, 0.5f / 255);
    EXPECT_EQ(colours.specular.w, 0);
    // The shininess of 0.3 x 100 = 30, the same scale as the shininess constant of the pixel
    // programs.
    EXPECT_FLOAT_EQ(colours.power, 30) << "as sharp as the per-pixel highlight";
    EXPECT_EQ(state(technique, RenderState::FillMode), Fill::Wireframe);
    EXPECT_EQ(state(technique, RenderState::CullMode), Cull::Clockwise);

    SubPass& pass = onlyPass(&technique);
    EXPECT_TRUE(pass.lit);
    EXPECT_EQ(state(pass, RenderState::Lighting), 1u);
    EXPECT_EQ(state(pass, RenderState::SpecularEnable), 1u) << "the counterpart of the specular map";
    EXPECT_EQ(state(pass, RenderState::DiffuseMaterialSource), MaterialSource::Material);
    EXPECT_EQ(state(pass, RenderState::AlphaTest), 1u);
    const TextureStageSet& stages = *pass.getTextureStages();
    ASSERT_EQ(stages.stageCount, 2);
    const TextureStage& diffuse = stages.stages[0];
    EXPECT_EQ(diffuse.texture, world.getTexture("d.tga")->texture);
    EXPECT_NE(diffuse.texture, nullptr);
    EXPECT_EQ(colourOp(diffuse), (Operation{StageOp::Modulate, StageArg::Texture, StageArg::Diffuse}));
    // Alpha is the texture's own, not modulated as the colour is, so the alpha test sees what the
    // map holds.
    EXPECT_EQ(alphaOp(diffuse), (Operation{StageOp::SelectArg1, StageArg::Texture, StageArg::Texture}));
    EXPECT_EQ(diffuse.filter, FilterTrilinear);
    const TextureStage& emissive = stages.stages[1];
    EXPECT_EQ(emissive.texture, nullptr) << "e.tga is missing: drawing goes on without it";
    EXPECT_EQ(colourOp(emissive), (Operation{StageOp::Add, StageArg::Texture, StageArg::Current}));
    EXPECT_EQ(emissive.alphaOp, StageOp::Disable);
}

// The options give vertex lighting no specular setting (it is per-pixel lighting's), so
// the highlight follows the material alone: a specular map that is there.
TEST_F(MaterialBuild, VertexLitHighlightNeedsASpecularMap)
{
    struct Case {
        const char* specularMap;
        bool specularOn;
        uint32_t highlight;
    };
    writeTexture("s.tga");
    // The first two cases differ only in the specular option and expect the same highlight, so the
    // option has no say. The last two have the option on and still expect no highlight.
    for (const Case& c :
         {Case{"s.tga", false, 1}, Case{"s.tga", true, 1}, Case{"missing.tga", true, 0}, Case{"", true, 0}}) {
        SCOPED_TRACE(testing::Message() << "map '" << c.specularMap << "' on " << c.specularOn);
        // A World is set up once: each case has its own.
        World lit;
        lit.setAssetPath(assets.string() + "/");
        RenderSettings settings{.pixelLighting = true, .glow = true, .specular = true, .width = 640, .height = 480};
        settings.pixelLighting = false;
        settings.specular = c.specularOn;
        lit.setUp(&device, settings);
        // This test does not write d.tga; the material gets its opaque technique all the same, and
        // the highlight is read from that.
        Material material(lit, {{"diffusemap", "d.tga"}, {"specularmap", c.specularMap}});
        EXPECT_EQ(state(onlyPass(material.opaqueTechnique.get()), RenderState::SpecularEnable), c.highlight);
    }
}

// Without a diffuse map the emissive texture moves up to stage 0 and is selected rather than
// added, as there is no earlier stage to add it to.
TEST_F(MaterialBuild, VertexLitWithoutDiffuseMapTakesNoLightsAndShowsItsEmissiveMap)
{
    setUpWorld(false);
    Material material(world, {{"emissivemap", "e.tga"}});
    SubPass& pass = onlyPass(material.opaqueTechnique.get());
    EXPECT_FALSE(pass.lit);
    const TextureStageSet& stages = *pass.getTextureStages();
    ASSERT_EQ(stages.stageCount, 1);
    EXPECT_EQ(colourOp(stages.stages[0]), (Operation{StageOp::SelectArg1, StageArg::Texture, StageArg::Texture}));
}

TEST_F(MaterialBuild, VertexLitAdditiveSelectsItsTexture)
{
    setUpWorld(false);
    Material material(world, {{"additive", "true"}, {"diffusemap", "glow.tga"}, {"doublesided", "true"}});
    EXPECT_EQ(material.opaqueTechnique, nullptr);
    ASSERT_NE(material.additiveTechnique, nullptr);
    // The element {3, 2}, which the lit opaque technique has in its layout, is absent here, in
    // line with a pass that takes no lights.
    EXPECT_EQ(layout(*material.additiveTechnique), (std::vector<std::pair<int, int>>{{0, 2}, {5, 1}}));
    EXPECT_EQ(state(*material.additiveTechnique, RenderState::CullMode), Cull::None);
    SubPass& pass = onlyPass(material.additiveTechnique.get());
    EXPECT_FALSE(pass.lit);
    EXPECT_EQ(state(pass, RenderState::AlphaTest), 0u);
    const TextureStageSet& stages = *pass.getTextureStages();
    ASSERT_EQ(stages.stageCount, 1);
    // SelectArg1 passes on the texture alone; the Diffuse in the second argument does not affect
    // the result.
    EXPECT_EQ(colourOp(stages.stages[0]), (Operation{StageOp::SelectArg1, StageArg::Texture, StageArg::Diffuse}));
}

// What is expected of the single pass of one technique. There is no field for the vertex profile
// because the test expects ProfileVS11 of all four techniques.
struct ProgramCase {
    const char* technique;
    const char* vertexEntry;
    const char* pixelEntry;
    int pixelProfile;
    const char* preambleStart;  // the first option line
    std::vector<std::string> vertexConstants;
    std::vector<std::string> pixelConstants;
};

TEST_F(MaterialBuild, PixelLitTechniquesCompileTheirProgramsWithOptionsAndConstants)
{
    setUpWorld(true);
    writeTexture("d.tga");
    writeTexture("n.tga");
    writeTexture("s.tga");
    writeTexture("e.tga");
    // Fog density and clear colour are set before the Material is built because it copies them
    // into its fog constants at that moment. The density is changed to 0.125 afterwards to prove
    // that the constant keeps 0.5.
    world.fogDensity = 0.5f;
    world.clearColour = {0.25f, 0.5f, 0.75f, 1};
    Material material(world, {{"diffusemap", "d.tga"},
                              {"normalmap", "n.tga"},
                              {"specularmap", "s.tga"},
                              {"emissivemap", "e.tga"},
                              {"shininess", "0.5"},
                              {"alphatested", "true"}});
    world.fogDensity = 0.125f;

    // The raw pointers are borrowed from material, which lives until the end of the test. The name
    // lists are in the order in which the constants were added to the pass.
    const std::vector<std::pair<Technique*, ProgramCase>> cases{
        {material.depthTechnique.get(),
         {"depth",
          "vs_main",
          "ps_main",
          ProfilePS11,
          "static const bool optTexture = true;",
          {"matProjViewMatrix"},
          {"diffuseTexture"}}},
        {material.lightingTechnique.get(),
         {"lighting",
          "vs_main",
          "ps_main",
          ProfilePS20,
          "static const bool optBumpMap = true;",
          {"matViewProj", "viewPosition"},
          {"diffuseMap", "diffuseColor", "normalMap", "specularMap", "shininess", "attenuationMap"}}},
        {material.emissiveTechnique.get(),
         {"emissive",
          "vs_emissive",
          "ps_emissive",
          ProfilePS20,
          "static const bool optTextured = true;",
          {"matViewProjMatrix"},
          {"emissiveMap", "diffuseMap"}}},
        {material.fogTechnique.get(),
         {"fog",
          "vs_main",
          "ps_main",
          ProfilePS20,
          "static const bool optAdditive = false;",
          {"matViewProjMatrix"},
          {"viewPosition", "density", "fogColor"}}},
    };
    for (const auto& [technique, expected] : cases) {
        SCOPED_TRACE(expected.technique);
        SubPass& pass = onlyPass(technique);
        const RecordingProgram& vertex = vertexProgram(pass);
        const RecordingProgram& pixel = pixelProgram(pass);
        EXPECT_EQ(vertex.entry, expected.vertexEntry);
        EXPECT_EQ(vertex.profile, ProfileVS11);
        EXPECT_EQ(pixel.entry, expected.pixelEntry);
        EXPECT_EQ(pixel.profile, expected.pixelProfile);
        // rfind with position 0 can match only at the very start, so this asks whether the source
        // begins with the option line. On failure the first 80 characters are printed.
        EXPECT_EQ(pixel.source.rfind(expected.preambleStart, 0), 0u) << pixel.source.substr(0, 80);
        EXPECT_EQ(constantNames(pass.vertexConstants), expected.vertexConstants);
        EXPECT_EQ(constantNames(pass.pixelConstants), expected.pixelConstants);
    }

    SubPass& lighting = material.lightingTechnique->subPasses.front();
    // One search string spans both options, so they have to be neighbouring lines and both true:
    // the material has a specular map and the specular setting is on.
    EXPECT_NE(pixelProgram(lighting).source.find("optSpecMap = true;\nstatic const bool optSpecular = true;\n"),
              std::string::npos);
    // The indices follow the expected names of the lighting case: 4 is shininess, 0.5 x 100 = 50,
    // and 5 is attenuationMap.
    EXPECT_EQ(lighting.pixelConstants[4]->value.floatAt(0), 50) << "shininess x 100";
    const ParameterValue& attenuation = lighting.pixelConstants[5]->value;
    EXPECT_EQ(attenuation.texture, world.lightingResources().attenuationVolume.get());
    // MirrorOnce folds negative coordinates onto positive ones. The volume has the light at its
    // corner texel and covers one octant around it, so the folding serves the other seven.
    EXPECT_EQ(attenuation.addressMode(0), AddressMirrorOnce);
    EXPECT_EQ(attenuation.addressMode(2), AddressMirrorOnce);
    EXPECT_EQ(lighting.vertexConstants[1]->source, ConstantSource::CameraPosition);

    SubPass& fog = material.fogTechnique->subPasses.front();
    // Index 1 is density and 2 is fogColor, which is taken from the World's clear colour.
    EXPECT_EQ(fog.pixelConstants[1]->value.floatAt(0), 0.5f) << "the density when the material was built";
    EXPECT_EQ(fog.pixelConstants[2]->value.vector(), (Vector4{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(layout(*material.fogTechnique), (std::vector<std::pair<int, int>>{{0, 2}, {5, 1}, {10, 4}}));
    EXPECT_EQ(layout(*material.lightingTechnique), (std::vector<std::pair<int, int>>{{0, 2}, {5, 1}, {3, 2}, {6, 3}}));
}

TEST_F(MaterialBuild, PixelLitOnShaderModel3CombinesLightsGlowAndFogInOneTechnique)
{
    // Shader model 3 is reported before the World is set up on the device. The material then has a
    // combinedTechnique in place of its lightingTechnique, and lit() has to count that one too.
    device.versions = {30, 30};
    setUpWorld(true);
    writeTexture("d.tga");
    writeTexture("s.tga");
    world.fogDensity = 0.5f;
    world.clearColour = {0.25f, 0.5f, 0.75f, 1};
    Material material(
        world, {{"diffusemap", "d.tga"}, {"specularmap", "s.tga"}, {"emissivemap", "e.tga"}, {"shininess", "0.5"}});
    EXPECT_EQ(material.lightingTechnique, nullptr);
    EXPECT_TRUE(material.lit());
    ASSERT_NE(material.depthTechnique, nullptr);
    ASSERT_NE(material.emissiveTechnique, nullptr) << "the glow still draws the emissive surfaces";
    ASSERT_NE(material.fogTechnique, nullptr);
    SubPass& pass = onlyPass(material.combinedTechnique.get());
    EXPECT_EQ(vertexProgram(pass).entry, "vs_lights");
    EXPECT_EQ(vertexProgram(pass).profile, ProfileVS30);
    EXPECT_EQ(pixelProgram(pass).entry, "ps_lights");
    EXPECT_EQ(pixelProgram(pass).profile, ProfilePS30);
    // No normal map is given, so optBumpMap is false and no normalMap constant appears below. This
    // test does not write e.tga, yet optEmissive is true: the option follows the property and not
    // the file.
    EXPECT_EQ(pixelProgram(pass).source.rfind("static const bool optBumpMap = false;\n"
                                              "static const bool optEmissive = true;\n"
                                              "static const bool optSpecMap = true;\n"
                                              "static const bool optSpecular = true;\n",
                                              0),
              0u);
    EXPECT_EQ(constantNames(pass.vertexConstants), (std::vector<std::string>{"matViewProj"}));
    // Here the camera position is a pixel constant, where the separate lighting technique has it
    // in its vertex program. The fog and emissive constants join the same list, and attenuationMap
    // is not in it.
    EXPECT_EQ(constantNames(pass.pixelConstants),
              (std::vector<std::string>{"diffuseMap", "diffuseColor", "specularMap", "shininess", "viewPosition",
                                        "density", "fogColor", "emissiveMap"}));
    EXPECT_EQ(pass.pixelConstants[4]->source, ConstantSource::CameraPosition);
    EXPECT_EQ(pass.pixelConstants[5]->value.floatAt(0), 0.5f);
    EXPECT_EQ(pass.pixelConstants[6]->value.vector(), (Vector4{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(layout(*material.combinedTechnique), (std::vector<std::pair<int, int>>{{0, 2}, {5, 1}, {3, 2}, {6, 3}}));
}

TEST_F(MaterialBuild, PixelLitSpecularSettingOffKeepsTheSpecularMapUnbound)
{
    setUpWorld(true, false, false);
    writeTexture("s.tga");
    Material material(world, {{"specularmap", "s.tga"}});
    SubPass& pass = material.lightingTechnique->subPasses.front();
    // The specular map still turns optSpecMap on, but with the setting off the specularMap and
    // shininess constants are left out. diffuseMap stays in the list although the material names
    // no diffuse map.
    EXPECT_NE(pixelProgram(pass).source.find("optSpecMap = true;\nstatic const bool optSpecular = false;\n"),
              std::string::npos);
    EXPECT_EQ(constantNames(pass.pixelConstants),
              (std::vector<std::string>{"diffuseMap", "diffuseColor", "attenuationMap"}));
}

TEST_F(MaterialBuild, PixelLitAdditiveIsDrawnOnlyByItsFogWithItsDiffuseTexture)
{
    setUpWorld(true);
    writeTexture("glow.tga");
    Material material(world, {{"additive", "true"}, {"diffusemap", "glow.tga"}});
    EXPECT_EQ(material.depthTechnique, nullptr);
    EXPECT_EQ(material.lightingTechnique, nullptr);
    ASSERT_NE(material.fogTechnique, nullptr);
    SubPass& fog = material.fogTechnique->subPasses.front();
    // diffuseMap stands at index 2, where the fog of an opaque material has fogColor, so this pass
    // reads the material's own texture instead of a fog colour.
    EXPECT_EQ(constantNames(fog.pixelConstants), (std::vector<std::string>{"viewPosition", "density", "diffuseMap"}));
    EXPECT_EQ(fog.pixelConstants[2]->value.texture, world.getTexture("glow.tga")->texture);
}

// The tested points fit a fall-off of (1 - distance / 7) to the power 0.8, with the distance in
// texels from (0, 0, 0). Texel (3, 4, 0) is 5 away, which gives (2 / 7)^0.8, about 0.367. At (7,
// 0, 0) the distance is 7 and the value 0. (7, 7, 0) is about 9.9 away, where the base would be
// negative, so the value has to be held at 0.
TEST(AttenuationVolume, FallsFromOneAtTheLightToZeroAtSevenTexelsAndBeyond)
{
    RecordingDevice device;
    std::unique_ptr<Texture3D> volume = makeAttenuationVolume(device);
    EXPECT_EQ(volume->levelCount(), 4);
    EXPECT_EQ(volume->format(), PixelFormat::X8R8G8B8);
    const Volume& texels = volume->level(0);
    EXPECT_FLOAT_EQ(texels.readVoxel(0, 0, 0).x, 1);
    EXPECT_NEAR(texels.readVoxel(3, 4, 0).y, std::pow(2.0f / 7.0f, 0.8f), 1.0f / 255);
    EXPECT_EQ(texels.readVoxel(7, 0, 0).z, 0);
    EXPECT_EQ(texels.readVoxel(7, 7, 0).x, 0);
    EXPECT_EQ(texels.readVoxel(7, 7, 7).x, 0);
}

// Runs in a folder whose shaders/ lacks one file.
class MissingShader : public WorldFixture {
protected:
    // Copies the shaders except the missing one into the asset folder and makes that the current
    // folder, because shaders are opened by a relative path. It has to run before setUpWorld,
    // which already needs glow.sh when pixel lighting is on. copy_file refuses to overwrite by
    // default, so call it once per asset folder.
    void enterFolderWithout(const std::string& missing)
    {
        // Saved before the switch: the copies read from here, and the destructor has to come back
        // to it.
        home = std::filesystem::current_path();
        std::filesystem::create_directories(assets / "shaders");
        for (const char* name : {"glow.sh", "fog.sh", "zfill.sh", "perpixel.sh"})
            if (name != missing)
                std::filesystem::copy_file(home / "shaders" / name, assets / "shaders" / name);
        std::filesystem::current_path(assets);
    }
    // The current folder belongs to the whole process, so later tests would look for their shaders
    // in the wrong place if it were not restored. This body runs before the base class's
    // destructor. home must have been filled by enterFolderWithout, since an empty path cannot be
    // entered and the exception would end the program.
    ~MissingShader() override { std::filesystem::current_path(home); }

    std::filesystem::path home;
};

TEST_F(MissingShader, MaterialBuildReportsTheMissingFile)
{
    enterFolderWithout("zfill.sh");
    // Set-up gets through without zfill.sh; the file is first missed when a material is built,
    // even one without properties.
    setUpWorld(true);
    expectException([&] { Material material(world, {}); }, "QEL Graphics (Material)", "Shader not found",
                    "shaders/zfill.sh");
}

TEST_F(MissingShader, PixelLitSetUpReportsAMissingGlowShader)
{
    enterFolderWithout("glow.sh");
    // With pixel lighting the set-up itself throws, so no material is needed to see the error.
    expectException([&] { setUpWorld(true); }, "QEL Graphics (GlowEffect)", "Shader not found", "shaders/glow.sh");
}

}  // namespace
}  // namespace QEL::test
