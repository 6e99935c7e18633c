/*
 * Tests the device that records calls instead of drawing. The fixture builds an adapter around a
 * shared Recorder and creates a 64 x 32 device from it; tests then call the device and inspect the
 * recorder's log, object ids and stored level contents. The recorder can also be told to make
 * chosen calls fail. Other tests check that invalid arguments and states are refused, and that
 * adapter queries answer from the configuration given in SetUp.
 */
#include "platform/gpu/recording/Recorder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace QEL::gpu {
namespace {

class RecordingDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordingAdapterConfig config;
        config.caps.maxTextureWidth = config.caps.maxTextureHeight = config.caps.maxVolumeExtent = 4096;
        // Two modes share a format and one differs, so the mode test can tell an index within a
        // format from an index into this list.
        config.modes = {
            {640, 480, 60, Format::X8R8G8B8}, {640, 480, 60, Format::R5G6B5}, {800, 600, 85, Format::X8R8G8B8}};
        config.multiSampleTypes = {samples(4)};
        adapter = createRecordingAdapter(recorder, config);
        parameters.backBufferWidth = 64;
        parameters.backBufferHeight = 32;
        parameters.backBufferFormat = Format::X8R8G8B8;
        // The address of a plain int stands in for a window handle.
        ASSERT_EQ(adapter->createDevice(DeviceType::Hal, &window, 0x50, parameters, device), Result::Ok);
        // Drops whatever setup logged, so a test can compare the whole log with its own calls.
        recorder->clearLog();
    }

    // Declared ahead of the adapter and device, which are therefore destroyed first.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::unique_ptr<Adapter> adapter;
    PresentParameters parameters;
    int window = 0;
    std::unique_ptr<Device> device;
};

TEST_F(RecordingDeviceTest, LogsCallsInOrderWithFlattenedArguments)
{
    Matrix world;
    world.m[3][0] = 5;
    Light light;
    light.type = LightType::Directional;
    light.diffuse = {1, 0.5f, 0, 1};
    light.range = 10;
    device->setRenderState(RenderState::CullMode, 3);
    device->setTransform(TransformType::World, world);
    device->setLight(2, light);
    device->clear(clearFlags::Target | clearFlags::ZBuffer, 0xFF0000FF, 1.0f, 0);

    // The matrix is flattened row by row, so m[3][0] lands at index 4 * 3 + 0 = 12. The other
    // values are the identity that Matrix starts with.
    std::vector<float> worldFloats = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    std::vector<float> lightFloats = {1, 0.5f, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0};
    // Each entry is a name, its integers and its floats, with enums logged as numbers. Arguments
    // are sorted by kind, not kept in call order: clear logs flags, colour and stencil as integers
    // and puts the depth among the floats.
    const std::vector<Call> expected = {
        {"setRenderState", {22, 3}, {}},
        {"setTransform", {256}, worldFloats},
        {"setLight", {2, 3}, lightFloats},
        {"clear", {3, 0xFF0000FF, 0}, {1.0f}},
    };
    EXPECT_EQ(recorder->calls(), expected);
    // An empty float list leaves no trace in the text.
    EXPECT_EQ(toString(expected[0]), "setRenderState(22, 3)");
}

TEST_F(RecordingDeviceTest, InjectedFailureHitsOnlyTheNthCallOfThatName)
{
    // The count is per name and starts at 1, so the second creation fails and the third works
    // again.
    recorder->failCall("createVertexBuffer", 2);
    std::unique_ptr<VertexBuffer> first, second, third;
    EXPECT_EQ(device->createVertexBuffer(48, usage::WriteOnly, Pool::Default, first), Result::Ok);
    EXPECT_EQ(device->createVertexBuffer(48, usage::WriteOnly, Pool::Default, second), Result::InvalidCall);
    EXPECT_EQ(device->createVertexBuffer(48, usage::Dynamic, Pool::Default, third), Result::Ok);
    ASSERT_TRUE(first && third);
    EXPECT_FALSE(second);

    // The failed call is logged too, which is why there are three entries.
    const std::vector<Call> calls = recorder->callsNamed("createVertexBuffer");
    ASSERT_EQ(calls.size(), 3u);
    // The integers are size, usage, pool and finally the id of the new object.
    EXPECT_EQ(calls[0].ints, (std::vector<int64_t>{48, 8, 0, static_cast<int64_t>(recorder->idOf(first.get()))}));
    EXPECT_EQ(calls[1].ints.back(), 0);  // no object was made
    EXPECT_EQ(calls[2].ints[1], 0x200);
}

TEST_F(RecordingDeviceTest, EveryCallFailsUntilStopped)
{
    recorder->failEveryCall("setIndices", Result::DeviceLost);
    EXPECT_EQ(device->setIndices(nullptr), Result::DeviceLost);
    EXPECT_EQ(device->setIndices(nullptr), Result::DeviceLost);
    recorder->stopFailing("setIndices");
    EXPECT_EQ(device->setIndices(nullptr), Result::Ok);
}

TEST_F(RecordingDeviceTest, WrittenLevelsAreKeptPerTextureLevel)
{
    std::unique_ptr<Texture> texture;
    // Zero levels asks for the full chain: 4 x 4, 2 x 2 and 1 x 1.
    ASSERT_EQ(device->createTexture(4, 4, 0, 0, Format::A8R8G8B8, Pool::Managed, texture), Result::Ok);
    ASSERT_EQ(texture->levelCount(), 3u);
    for (uint32_t level = 0; level < 3; ++level) {
        LockedRect locked;
        ASSERT_EQ(texture->lockRect(level, locked, nullptr, 0), Result::Ok);
        // Fills each level with its own number plus one, so mixed-up levels would show. 4 >> level
        // is the row count: 4, 2, 1.
        std::memset(locked.bits, static_cast<int>(level + 1), static_cast<size_t>(locked.pitch) * (4 >> level));
        EXPECT_EQ(texture->lockRect(level, locked, nullptr, 0), Result::InvalidCall);  // already locked
        ASSERT_EQ(texture->unlockRect(level), Result::Ok);
    }
    // Taken while the texture exists, because the id is needed after the reset below.
    const uint64_t id = recorder->idOf(texture.get());
    ASSERT_NE(recorder->contents(id, 2), nullptr);
    // Level 2 is a single 4-byte texel filled with 3; level 1 has 2 x 2 texels, hence 16 bytes.
    EXPECT_EQ(*recorder->contents(id, 2), std::vector<uint8_t>(4, 3));
    EXPECT_EQ(recorder->contents(id, 1)->size(), 16u);

    texture.reset();
    EXPECT_EQ(recorder->calls().back(), (Call{"release", {static_cast<int64_t>(id)}, {}}));
}

TEST_F(RecordingDeviceTest, RejectsWhatTheOpenGLDeviceRejects)
{
    std::unique_ptr<Texture> texture;
    std::unique_ptr<IndexBuffer> indices;
    Surface* backBuffer = nullptr;
    ASSERT_EQ(device->getBackBuffer(backBuffer), Result::Ok);
    // Valid stages end at 7 and valid streams at 15, so both calls are one past the limit.
    EXPECT_EQ(device->setTexture(8, nullptr), Result::InvalidCall);
    EXPECT_EQ(device->setStreamSource(16, nullptr, 0, 0), Result::InvalidCall);
    // D16 is a depth format, not an index format.
    EXPECT_EQ(device->createIndexBuffer(12, 0, Format::D16, Pool::Default, indices), Result::InvalidCall);
    // An 8 x 8 texture has at most four levels: 8, 4, 2, 1.
    EXPECT_EQ(device->createTexture(8, 8, 5, 0, Format::A8R8G8B8, Pool::Managed, texture), Result::InvalidCall);
    // No scene was begun.
    EXPECT_EQ(device->endScene(), Result::InvalidCall);
    ASSERT_EQ(device->createTexture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, texture), Result::Ok);
    Surface* level = nullptr;
    ASSERT_EQ(texture->getSurfaceLevel(0, level), Result::Ok);
    EXPECT_EQ(device->setRenderTarget(0, level), Result::InvalidCall);  // not a render-target texture
    EXPECT_EQ(device->setRenderTarget(0, backBuffer), Result::Ok);
    // Eight lights may be on together. With all of them on, enabling light 8 is refused, yet
    // disabling it is still accepted.
    for (uint32_t light = 0; light < 8; ++light)
        EXPECT_EQ(device->lightEnable(light, true), Result::Ok);
    EXPECT_EQ(device->lightEnable(8, true), Result::InvalidCall);
    EXPECT_EQ(device->lightEnable(8, false), Result::Ok);
}

TEST_F(RecordingDeviceTest, AdapterListsModesPerFormatAndChecksMultisampling)
{
    EXPECT_EQ(adapter->getAdapterModeCount(Format::X8R8G8B8), 2u);
    DisplayMode mode;
    // The index counts only modes of the given format: 1 skips the R5G6B5 entry and reaches 800 x
    // 600. R5G6B5 has one mode, so index 1 is out of range there.
    ASSERT_EQ(adapter->enumAdapterModes(Format::X8R8G8B8, 1, mode), Result::Ok);
    EXPECT_EQ(mode, (DisplayMode{800, 600, 85, Format::X8R8G8B8}));
    EXPECT_EQ(adapter->enumAdapterModes(Format::R5G6B5, 1, mode), Result::InvalidCall);
    EXPECT_EQ(adapter->checkDeviceMultiSampleType(DeviceType::Hal, Format::X8R8G8B8, false, samples(4), nullptr),
              Result::Ok);
    EXPECT_EQ(adapter->checkDeviceMultiSampleType(DeviceType::Hal, Format::X8R8G8B8, false, samples(8), nullptr),
              Result::NotAvailable);
}

TEST_F(RecordingDeviceTest, ResetKeepsTheBackBufferObjectAndLogsTheParameters)
{
    Surface* before = nullptr;
    ASSERT_EQ(device->getBackBuffer(before), Result::Ok);
    parameters.backBufferWidth = 128;
    parameters.windowed = false;
    ASSERT_EQ(device->reset(parameters), Result::Ok);
    Surface* after = nullptr;
    ASSERT_EQ(device->getBackBuffer(after), Result::Ok);
    // A surface pointer obtained before the reset stays usable, and its description changes in
    // place to the new size.
    EXPECT_EQ(before, after);
    EXPECT_EQ(after->desc().width, 128u);
    const Call reset = recorder->callsNamed("reset").at(0);
    // The height of 32 is still the one from SetUp, since only the width and the windowed flag
    // were changed.
    EXPECT_EQ(reset.ints, (std::vector<int64_t>{128, 32, 22, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(device->readBackBuffer(PixelOrder::BGRA).size(), 128u * 32 * 4);
}

}  // namespace
}  // namespace QEL::gpu
