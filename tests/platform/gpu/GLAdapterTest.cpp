// What the OpenGL adapter reports: display modes, capabilities and multisampling.
#include "tests/platform/gpu/GLTestDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <tuple>

namespace QEL::gpu::test {
namespace {

// Adds nothing to GLDeviceTest, whose adapter the tests use; it gives them a suite name of their
// own.
class GLAdapterTest : public GLDeviceTest {};

TEST_F(GLAdapterTest, ModesAreTheDisplaysOwnAndCommonSizesUpToTheDesktop)
{
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    const uint32_t count = adapter->getAdapterModeCount(Format::X8R8G8B8);
    // Both formats without alpha list the same number of modes, while the format with alpha has
    // none.
    EXPECT_EQ(adapter->getAdapterModeCount(Format::R5G6B5), count);
    EXPECT_EQ(adapter->getAdapterModeCount(Format::A8R8G8B8), 0u);
    std::vector<DisplayMode> modes(count);
    for (uint32_t i = 0; i < count; ++i)
        ASSERT_EQ(adapter->enumAdapterModes(Format::X8R8G8B8, i, modes[i]), Result::Ok);
    // The index equal to the count is the first one past the end. The loop below checks modes[0]
    // again, so the refused call must leave a valid entry in it.
    EXPECT_EQ(adapter->enumAdapterModes(Format::X8R8G8B8, count, modes[0]), Result::InvalidCall);

    auto has = [&](uint32_t w, uint32_t h) {
        return std::ranges::any_of(modes, [&](const DisplayMode& m) { return m.width == w && m.height == h; });
    };
    EXPECT_TRUE(has(static_cast<uint32_t>(desktop.w), static_cast<uint32_t>(desktop.h)));
    // Since no mode may exceed the desktop, this needs a desktop of at least 640 by 480.
    EXPECT_TRUE(has(640, 480));
    for (size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(modes[i].format, Format::X8R8G8B8);
        EXPECT_LE(modes[i].width, static_cast<uint32_t>(desktop.w));
        EXPECT_LE(modes[i].height, static_cast<uint32_t>(desktop.h));
        if (i > 0) {
            const DisplayMode& a = modes[i - 1];
            const DisplayMode& b = modes[i];
            // A strict less-than proves two things at once: modes are sorted by width, then
            // height, then refresh rate, and no mode is listed twice. 640x480 at 60 Hz may come
            // before 640x480 at 75 Hz, but not before another at 60 Hz.
            EXPECT_TRUE(std::tie(a.width, a.height, a.refreshRate) < std::tie(b.width, b.height, b.refreshRate));
        }
    }
}

TEST_F(GLAdapterTest, CapsAndMultisampling)
{
    Caps caps;
    ASSERT_EQ(adapter->getDeviceCaps(DeviceType::Hal, caps), Result::Ok);
    EXPECT_EQ(caps.vertexShaderVersion, vertexShaderVersion(3, 0));
    EXPECT_EQ(caps.pixelShaderVersion, pixelShaderVersion(3, 0));
    EXPECT_EQ(caps.maxTextureBlendStages, 8u);
    EXPECT_EQ(caps.maxActiveLights, 8u);
    EXPECT_GE(caps.maxTextureWidth, 2048u);
    // Starts at 0 so that the 1 expected below must have been written by the call.
    uint32_t quality = 0;
    EXPECT_EQ(
        adapter->checkDeviceMultiSampleType(DeviceType::Hal, Format::X8R8G8B8, false, MultisampleType::None, &quality),
        Result::Ok);
    EXPECT_EQ(quality, 1u);
    // Four samples are refused, and the caller may pass null when it does not want the quality
    // count.
    EXPECT_EQ(adapter->checkDeviceMultiSampleType(DeviceType::Hal, Format::X8R8G8B8, true, samples(4), nullptr),
              Result::NotAvailable);
}

// Asked for shader model 2, the same GL reports the versions of a pixel shader 2.0 device
// and offers everything else as before.
TEST_F(GLAdapterTest, ShaderModel2ReportsVertex11AndPixel20)
{
    // A second adapter beside the fixture's own, which supplies the values to compare with.
    const std::unique_ptr<Adapter> older = createOpenGLAdapter(ShaderModel::Two);
    ASSERT_NE(older, nullptr);
    Caps caps, own;
    ASSERT_EQ(older->getDeviceCaps(DeviceType::Hal, caps), Result::Ok);
    ASSERT_EQ(adapter->getDeviceCaps(DeviceType::Hal, own), Result::Ok);
    EXPECT_EQ(caps.vertexShaderVersion, vertexShaderVersion(1, 1));
    EXPECT_EQ(caps.pixelShaderVersion, pixelShaderVersion(2, 0));
    // The tuples compare four limits at once, so a difference in a single one fails the check.
    EXPECT_EQ(std::tie(caps.maxTextureWidth, caps.maxVolumeExtent, caps.maxActiveLights, caps.maxTextureBlendStages),
              std::tie(own.maxTextureWidth, own.maxVolumeExtent, own.maxActiveLights, own.maxTextureBlendStages));
    EXPECT_EQ(older->getAdapterModeCount(Format::X8R8G8B8), adapter->getAdapterModeCount(Format::X8R8G8B8));
}

}  // namespace
}  // namespace QEL::gpu::test
