/*
 * Checks the numbers that the Direct3D 9 state objects hand to the device. The tests share one
 * pattern: an object comes from a factory of the device that SetUp creates, is filled in, and is
 * applied; the calls the recorder logged are then compared with literal device values. Because the
 * log keeps growing, a test that compares the whole log clears it just before apply if anything
 * was recorded earlier. Order matters in these comparisons, so they pin the sequence of calls as
 * well as the translated values.
 */
#include <bit>

#include "ModuleFixture.h"
#include "render_d3d9/LightSet.h"
#include "render_d3d9/MaterialColors.h"
#include "render_d3d9/RenderStateSet.h"
#include "render_d3d9/Texture2D.h"
#include "render_d3d9/TextureStageSet.h"

namespace QEL::test {
namespace {

using gpu::Call;

class StateTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        createDevice();
    }

    // Set is deduced from the return type of the factory passed in, so callers name just the
    // factory. The raw pointer goes straight into a unique_ptr, which makes the test the owner and
    // frees the object at the end of its scope.
    template <typename Set>
    std::unique_ptr<Set> make(Set* (RenderDevice::*factory)())
    {
        return std::unique_ptr<Set>((device->*factory)());
    }

    // Clearing first means the result holds the calls of this one apply. The device is not reset,
    // so applying a second time shows what is left out when nothing has changed.
    std::vector<Call> applied(QEL::TextureStageSet& set)
    {
        recorder->clearLog();
        set.apply();
        return recorder->calls();
    }
};

// The three ints are in the order of the device call and the float list stays empty. For example,
// stageState(2, 1, 1) stands for setting state 1 of stage 2 to 1.
Call stageState(int64_t stage, int64_t state, int64_t value)
{
    return {"setTextureStageState", {stage, state, value}, {}};
}

Call samplerState(int64_t sampler, int64_t state, int64_t value)
{
    return {"setSamplerState", {sampler, state, value}, {}};
}

TEST_F(StateTest, EveryRenderStateEntryDrivesItsDeviceStateInIndexOrder)
{
    // The position is the engine's index and the number is the Direct3D state, so index 7 maps to
    // 22, the cull mode. A number moved within this table changes which device state an index is
    // expected to drive.
    const int64_t deviceStates[RenderStateSet::StateCount] = {
        7,   8,   9,   14,  15,  19,  20,  22,  23,  24,  25,  27,  28,  29,  34,  35,  36,
        37,  38,  48,  52,  53,  54,  55,  56,  57,  58,  59,  136, 137, 139, 140, 141, 142,
        143, 145, 146, 147, 148, 151, 152, 154, 155, 156, 157, 158, 159, 160, 166, 167, 168,
        171, 174, 185, 186, 187, 188, 189, 190, 191, 192, 193, 195, 206, 207, 208, 209};
    auto states = make(&RenderDevice::createRenderStateSet);
    // Entries are set from the last to the first, so the ascending order expected below has to
    // come from apply and not from the order of the setState calls.
    for (int index = RenderStateSet::StateCount - 1; index >= 0; --index)
        states->setState(index, 0);
    recorder->clearLog();
    states->apply();
    const std::vector<Call> sent = recorder->calls();
    // A fatal check, because the loop below indexes deviceStates by the length of the log and
    // would read past the table if more calls had been sent.
    ASSERT_EQ(sent.size(), std::size(deviceStates));
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].ints[0], deviceStates[i]) << "entry " << i;
}

TEST_F(StateTest, RenderStateValuesAreTranslatedPerEntry)
{
    // Render state values are 32-bit integers, so a float travels as its bit pattern: 2.5f becomes
    // 0x40200000, and the same bits are expected on the device side.
    const uint32_t fogStart = std::bit_cast<uint32_t>(2.5f);
    struct Case {
        int index;
        uint32_t value;
        int64_t state, sent;
    };
    // A row reads as engine index, engine value, device state, device value: {7, 2, 22, 3} says
    // that cull mode 2 reaches state 22 as 3. The translated groups include a value past the end
    // of their range, such as cull mode 3 or comparison 8, which is expected to arrive as 0. The
    // rows marked "as stored" and the last two pass their value through unchanged.
    const Case cases[] = {
        {7, 2, 22, 3},
        {7, 0, 22, 1},
        {7, 3, 22, 0},  // cull mode
        {1, 0, 8, 1},
        {1, 2, 8, 3},
        {1, 5, 8, 0},  // fill mode
        {2, 0, 9, 1},
        {2, 1, 9, 2},
        {2, 2, 9, 0},  // shade mode
        {8, 3, 23, 4},
        {10, 7, 25, 8},
        {10, 8, 25, 0},  // comparisons
        {24, 0, 56, 1},
        {57, 6, 189, 7},
        {5, 14, 19, 15},
        {6, 15, 20, 0},
        {64, 4, 207, 5},  // blend factors
        {21, 7, 53, 8},
        {56, 8, 188, 0},  // stencil operations
        {51, 4, 171, 5},
        {66, 5, 209, 0},  // blend operations
        {15, 3, 35, 3},
        {15, 0, 35, 0},
        {31, 4, 140, 0},  // fog modes
        {35, 1, 145, 1},
        {36, 2, 146, 2},
        {37, 0, 147, 0},
        {38, 7, 148, 0},  // material sources
        {14, 0xFF00FF00, 34, 0xFF00FF00},
        {16, fogStart, 36, fogStart},  // as stored
        {9, 200, 24, 200},
        {50, 0, 168, 0},
    };
    for (const Case& c : cases) {
        // A new set for each row holds one entry, so the whole log must be exactly one call. This
        // also shows that entries which were not set send nothing.
        auto states = make(&RenderDevice::createRenderStateSet);
        states->setState(c.index, c.value);
        recorder->clearLog();
        states->apply();
        const std::vector<Call> expected = {{"setRenderState", {c.state, c.sent}, {}}};
        EXPECT_EQ(recorder->calls(), expected) << "entry " << c.index << " value " << c.value;
    }
}

TEST_F(StateTest, StageGroupsAreSentInTheirOrderWithTranslatedValues)
{
    auto image = std::unique_ptr<QEL::Texture2D>(device->createTexture2D());
    image->create(PixelFormat::X8R8G8B8, TextureUsage::Static, 4, 4, false);
    // The texture is finished before the stage is applied so that it has a device texture, whose
    // id is expected in the setTexture call.
    image->finish();
    TextureStage stage;
    stage.setTexture(image.get());
    // Clamp and border are expected as 3 and 4 in sampler states 1 and 2; 17 is no known mode and
    // falls back to 1 in state 3.
    stage.setAddressModes(AddressClamp, AddressBorder, 17);
    stage.setFilter(FilterAnisotropic, 16);
    stage.setColorOp(StageOp::Modulate2x, StageArg::Texture | StageArg::Complement, StageArg::Specular);
    stage.setAlphaOp(42, StageArg::Temp, 0x401);
    stage.setTexCoordIndex(1);
    stage.colorArg0 = StageArg::Current;
    stage.alphaArg0 = 7;
    stage.resultArg = StageArg::Temp;
    stage.texCoordGeneration = 4;
    stage.transform(3, 0) = 5;
    // These fields were written directly, which does not raise the flag of their group, so the
    // flags are raised by hand. The groups filled through the setter methods above need no such
    // step.
    stage.colorArg0Set = stage.alphaArg0Set = stage.resultArgSet = stage.texCoordGenerationSet = stage.transformSet =
        true;
    auto set = make(&RenderDevice::createTextureStageSet);
    set->addStage(TextureStage{});
    set->addStage(stage);

    std::vector<Call> sent = applied(*set);
    std::vector<float> transform(stage.transform.m, stage.transform.m + 16);
    const int64_t textureId = int64_t(idOf(static_cast<d3d9::Texture2D*>(image.get())->deviceTexture()));
    // Stage 0 contributes no call, so the list opens with stage 1. Transform 17 belongs to stage 1
    // because Direct3D numbers texture transforms from 16. The last three calls go to stage 2, one
    // past the end of the set.
    const std::vector<Call> expected = {
        {"setTexture", {1, textureId}, {}},
        samplerState(1, 1, 3),
        samplerState(1, 2, 4),
        samplerState(1, 3, 1),
        samplerState(1, 5, 2),
        samplerState(1, 6, 3),
        samplerState(1, 7, 3),
        samplerState(1, 10, 16),
        stageState(1, 1, 5),  // modulate x2
        stageState(1, 2, 0x12),
        stageState(1, 3, 4),   // complemented texture, specular
        stageState(1, 26, 1),  // current
        stageState(1, 4, 4),   // unknown operation: modulate
        stageState(1, 5, 5),
        stageState(1, 6, 0x401),  // temporary; 0x400 kept
        stageState(1, 27, 0),     // unknown source: diffuse
        stageState(1, 28, 5),
        stageState(1, 11, 0x30000),  // reflection vector
        {"setTransform", {17}, transform},
        stageState(1, 11, 1),
        {"setTexture", {2, 0}, {}},
        stageState(2, 1, 1),
        stageState(2, 4, 1),  // the stage after the last
    };
    EXPECT_EQ(sent, expected);  // stage 0 has no flagged group
}

TEST_F(StateTest, StageOperationsAndCoordinateGenerationTranslate)
{
    // Paired by position with codes: 0 to 10 become 1 to 11, and the unknown code 11 falls back to
    // 4, modulate.
    const int64_t operations[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 4};
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 12; ++i) {
        TextureStage stage;
        stage.setColorOp(codes[i], 0, 0);
        auto set = make(&RenderDevice::createTextureStageSet);
        set->addStage(stage);
        EXPECT_EQ(applied(*set).at(0), stageState(0, 1, operations[i])) << codes[i];
    }
    // A mode is paired with the state and value of the first stage call it causes, so mode 2 is
    // expected to set state 11 to 0x10000. Mode 6 has no translation and must send no stage state,
    // hence the empty list.
    const std::pair<int, std::vector<int64_t>> generations[] = {
        {0, {24, 0}}, {1, {24, 256}}, {2, {11, 0x10000}}, {3, {11, 0x20000}}, {5, {11, 0x40000}}, {6, {}}};
    for (const auto& [mode, expected] : generations) {
        TextureStage stage;
        stage.texCoordGeneration = mode;
        stage.texCoordGenerationSet = true;
        auto set = make(&RenderDevice::createTextureStageSet);
        set->addStage(stage);
        const std::vector<Call> sent = applied(*set);
        std::vector<int64_t> generation;
        // The log may be empty or may begin with the setTexture call that switches off the
        // following stage. In both cases generation stays empty, which is what mode 6 expects.
        if (!sent.empty() && sent[0].name == "setTextureStageState")
            generation = {sent[0].ints[1], sent[0].ints[2]};
        EXPECT_EQ(generation, expected) << mode;
    }
}

TEST_F(StateTest, TheStageAfterTheLastIsSwitchedOffWhenTheStageCountChanges)
{
    auto two = make(&RenderDevice::createTextureStageSet);
    two->addStage(TextureStage{});
    two->addStage(TextureStage{});
    auto one = make(&RenderDevice::createTextureStageSet);
    one->addStage(TextureStage{});
    // Switching a stage off takes three calls: no texture, then 1, the disable operation, for both
    // colour and alpha. Applying the same set again sends nothing, since the count is still 2.
    // Going down to one stage switches off stage 1, which would otherwise keep working with what
    // the larger set left there.
    const std::vector<Call> offAfterTwo = {{"setTexture", {2, 0}, {}}, stageState(2, 1, 1), stageState(2, 4, 1)};
    EXPECT_EQ(applied(*two), offAfterTwo);
    EXPECT_TRUE(applied(*two).empty());
    const std::vector<Call> offAfterOne = {{"setTexture", {1, 0}, {}}, stageState(1, 1, 1), stageState(1, 4, 1)};
    EXPECT_EQ(applied(*one), offAfterOne);
}

TEST_F(StateTest, LightsAreSetAndEnabledAndTheNextOneDisabled)
{
    auto four = make(&RenderDevice::createLightSet);
    for (int type : {0, 1, 2, 5}) {
        Light light;
        light.type = type;
        light.colour = {0.5f, 0.25f, 1, 1};
        light.position = {1, 2, 3};
        light.direction = {0, 0, 1};
        light.range = 50;
        light.attenuation1 = 0.5f;
        light.theta = 0.1f;
        light.phi = 0.2f;
        four->addLight(light);
    }
    four->apply();
    // The floats follow the layout of D3DLIGHT9: diffuse, specular, ambient, position, direction,
    // range, falloff, three attenuations, theta and phi. White specular, black ambient, zero
    // falloff and the first attenuation of 1 are not set by the test, so they are checked as
    // defaults.
    const std::vector<float> lightFloats = {0.5f, 0.25f, 1, 1, 1, 1,  1, 1, 0,    0, 0,    0,   1,
                                            2,    3,     0, 0, 1, 50, 0, 1, 0.5f, 0, 0.1f, 0.2f};
    const std::vector<Call> lights = calls("setLight");
    ASSERT_EQ(lights.size(), 4u);
    // Types 0, 1 and 2 become 1, 3 and 3; the unknown type 5 falls back to 1.
    const int64_t deviceTypes[] = {1, 3, 3, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lights[i], (Call{"setLight", {i, deviceTypes[i]}, lightFloats})) << i;

    auto two = make(&RenderDevice::createLightSet);
    two->addLight(Light{});
    two->addLight(Light{});
    recorder->clearLog();
    two->apply();
    // The closing call disables the index equal to the light count, here 2.
    const std::vector<Call> enables = {
        {"lightEnable", {0, 1}, {}}, {"lightEnable", {1, 1}, {}}, {"lightEnable", {2, 0}, {}}};
    EXPECT_EQ(calls("lightEnable"), enables);
}

TEST_F(StateTest, MaterialIsSentWhole)
{
    auto material = make(&RenderDevice::createMaterialColors);
    material->diffuse = {1, 0, 0, 1};
    material->emissive = {0, 0, 0.5f, 0};
    material->power = 8;
    material->apply();
    // Seventeen floats: diffuse, ambient, specular, emissive and power. White ambient and black
    // specular are defaults the test never touches. The whole log is compared without clearing it,
    // so this also relies on SetUp leaving the log empty.
    const std::vector<Call> expected = {{"setMaterial", {}, {1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0.5f, 0, 8}}};
    EXPECT_EQ(recorder->calls(), expected);
}

TEST_F(StateTest, StateObjectsSendNothingWithoutADevice)
{
    auto states = make(&RenderDevice::createRenderStateSet);
    states->setState(7, 1);
    auto stages = make(&RenderDevice::createTextureStageSet);
    auto lights = make(&RenderDevice::createLightSet);
    auto material = make(&RenderDevice::createMaterialColors);
    // The objects are made while the device exists and outlive its destruction. The log is cleared
    // afterwards so that calls made during destruction do not count against them.
    device->destroy();
    recorder->clearLog();
    states->apply();
    stages->apply();
    lights->apply();
    material->apply();
    EXPECT_TRUE(recorder->calls().empty());
}

}  // namespace
}  // namespace QEL::test
