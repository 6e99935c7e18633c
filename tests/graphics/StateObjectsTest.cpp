/*
 * Checks the objects that gather device settings first and apply them together later. Setters
 * store a value and raise a flag, and it is the flag, not the value, that decides whether a
 * setting is applied. The recording classes write each apply as one entry in the fixture's log,
 * which the tests compare as a whole. Stage and light sets have room for eight entries; adding a
 * ninth leaves the first eight as they were.
 */
#include <gtest/gtest.h>

#include "tests/graphics/RecordingDevice.h"

namespace QEL::test {
namespace {

class StateObjectsTest : public DeviceTest {};

TEST_F(StateObjectsTest, OnlyFlaggedStatesAreApplied)
{
    RecordingRenderStates states(device.log);
    // With nothing set, the apply still leaves an entry, "states" with no pairs after it.
    states.apply();
    states.setState(RenderState::SourceBlend, Blend::SourceAlpha);
    states.setState(RenderState::DestinationBlend, Blend::InverseSourceAlpha);
    states.apply();
    states.setState(RenderState::AlphaBlend, 1);
    // The second value replaces the first, so only 11=0 is logged. Zero is a real setting here and
    // must be applied like any other value.
    states.setState(RenderState::AlphaBlend, 0);
    states.apply();
    EXPECT_EQ(device.log, (Log{"states", "states 5=4 6=5", "states 5=4 6=5 11=0"}));
}

TEST_F(StateObjectsTest, ColourAndFloatStatesStoreTheirWords)
{
    RecordingRenderStates states(device.log);
    states.setColourState(RenderState::FogColour, {1, 0.5f, 0, 1});
    states.setFloatState(RenderState::FogDensity, 1.0f);
    // One byte per channel in the order alpha, red, green, blue. Green is 0.5 * 255 = 127.5, cut
    // to 127, which is 7F.
    EXPECT_EQ(states.value(RenderState::FogColour), 0xFFFF7F00u);
    // The bits of the float 1.0 are kept unchanged; converting the number would have stored 1.
    EXPECT_EQ(states.value(RenderState::FogDensity), 0x3F800000u);
    EXPECT_TRUE(states.isSet(RenderState::FogColour));
    EXPECT_FALSE(states.isSet(RenderState::FogStart));
}

TEST(TextureStageTest, EachSetterFlagsItsGroups)
{
    using Flags = std::array<bool, 7>;  // texture, coords, address, filter, colour op+args, alpha op+args
    // Joins an operation's flag with that of its arguments, so a slot is true only if the setter
    // raised both. The last slot gathers the flags that none of the setters below may touch and is
    // true as soon as one is raised.
    auto flagsOf = [](const TextureStage& s) {
        return Flags{s.textureSet,
                     s.texCoordIndexSet,
                     s.addressSet,
                     s.filterSet,
                     s.colorOpSet && s.colorArgsSet,
                     s.alphaOpSet && s.alphaArgsSet,
                     s.colorArg0Set || s.alphaArg0Set || s.resultArgSet || s.texCoordGenerationSet || s.transformSet};
    };
    struct Case {
        // Lambdas that capture nothing convert to this plain function pointer.
        void (*set)(TextureStage&);
        Flags flags;
    };
    const Case cases[] = {
        {[](TextureStage& s) { s.setTexture(nullptr); }, {1, 0, 0, 0, 0, 0, 0}},
        {[](TextureStage& s) { s.setTexCoordIndex(1); }, {0, 1, 0, 0, 0, 0, 0}},
        {[](TextureStage& s) { s.setAddressModes(0, 1, 2); }, {0, 0, 1, 0, 0, 0, 0}},
        {[](TextureStage& s) { s.setFilter(4, 8); }, {0, 0, 0, 1, 0, 0, 0}},
        {[](TextureStage& s) { s.setColorOp(StageOp::Modulate2x, StageArg::Texture, StageArg::Diffuse); },
         {0, 0, 0, 0, 1, 0, 0}},
        {[](TextureStage& s) { s.setAlphaOp(StageOp::SelectArg1, StageArg::Texture, StageArg::Texture); },
         {0, 0, 0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        TextureStage stage;
        // A new stage must start with no flags, so that whatever shows up afterwards came from the
        // one setter.
        EXPECT_EQ(flagsOf(stage), Flags{});
        c.set(stage);
        EXPECT_EQ(flagsOf(stage), c.flags);
    }
    TextureStage stage;
    // Complement is a bit added to an argument, so the combined value 0x202 must be stored whole.
    stage.setColorOp(StageOp::Add, StageArg::Texture | StageArg::Complement, StageArg::Current);
    EXPECT_EQ(std::tuple(stage.colorOp, stage.colorArg1, stage.colorArg2), std::tuple(6, 0x202, 1));
}

TEST_F(StateObjectsTest, StageSetHoldsEightAndSwitchesOffTheNext)
{
    RecordingTextureStages set(device.log);
    // The slot after the last stage is marked as set with a null texture, so applying the set
    // switches that stage off. An empty set therefore has the mark in slot 0.
    EXPECT_TRUE(set.stages[0].textureSet);
    EXPECT_EQ(set.stages[0].texture, nullptr);

    TextureStage stage;
    stage.setTexture(reinterpret_cast<Texture*>(16));
    // Each add moves the mark one slot further. After the eighth it lies in stages[8], so the
    // array needs a ninth slot. The ninth add must change nothing.
    for (int i = 0; i < 9; ++i) {
        set.addStage(stage);
        if (i < 8) {
            EXPECT_TRUE(set.stages[i + 1].textureSet);
            EXPECT_EQ(set.stages[i + 1].texture, nullptr) << "after stage " << i;
        }
    }
    EXPECT_EQ(set.stageCount, 8);
    EXPECT_EQ(set.stages[7].texture, stage.texture);
    EXPECT_TRUE(set.applyAndConfirm());
    EXPECT_EQ(device.log, (Log{"stages 8"}));
}

TEST_F(StateObjectsTest, LightSetHoldsEight)
{
    RecordingLightSet set(device.log);
    Light light;
    for (int i = 0; i < 9; ++i) {
        // The range serves as a label. If the ninth light replaced the last one, lights[7] would
        // hold 8 instead of 7.
        light.range = static_cast<float>(i);
        set.addLight(light);
    }
    EXPECT_EQ(set.lightCount, 8);
    EXPECT_EQ(set.lights[7].range, 7.0f);
    set.clearLights();
    EXPECT_EQ(set.lightCount, 0);
}

TEST(StateDefaultsTest, LightAndMaterialStartAsTheFixedFunctionDefaults)
{
    Light light;
    EXPECT_EQ(light.type, LightPoint);
    EXPECT_EQ(light.colour, (Vector4{1, 1, 1, 1}));
    EXPECT_EQ(light.range, 100.0f);
    // Factors of 1, 0 and 0 make the fixed-function divisor 1 + 0 * d + 0 * d * d, so brightness
    // does not fall with distance.
    EXPECT_EQ(std::tuple(light.attenuation0, light.attenuation1, light.attenuation2), std::tuple(1.0f, 0.0f, 0.0f));

    Log log;
    RecordingMaterial material(log);
    EXPECT_EQ(material.diffuse, (Vector4{1, 1, 1, 1}));
    EXPECT_EQ(material.ambient, (Vector4{1, 1, 1, 1}));
    EXPECT_EQ(material.specular, (Vector4{0, 0, 0, 0}));
    EXPECT_EQ(material.emissive, (Vector4{0, 0, 0, 0}));
    EXPECT_EQ(material.power, 1.0f);
}

}  // namespace
}  // namespace QEL::test
