// The presented picture as the X server shows it in the window: a 64 x 48 back buffer in a
// 128 x 128 window is doubled pixel for pixel (no filtering across its edges), upright, centred,
// with black bars above and below; the same whether GL scales and swaps or the picture
// goes through X shared memory, as it does for a renderer that draws on the CPU.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/gpu/Adapter.h"
#include "platform/gpu/opengl/GLDevice.h"
#include "tests/platform/desktop/XServerView.h"

namespace QEL::gpu {
namespace {

constexpr const char* Title = "present test";
constexpr int WindowSize = 128;
constexpr uint32_t PictureWidth = 64, PictureHeight = 48;

// The parameter: whether the device presents through X shared memory.
class GLPresent : public ::testing::TestWithParam<bool> {
protected:
    // One adapter for both ways: SDL's video brought up again on a loaded machine sometimes
    // found no X display and fell back to drawing offscreen, with no window to judge.
    static void SetUpTestSuite() { adapter = createOpenGLAdapter(); }
    static void TearDownTestSuite() { adapter.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(adapter);
        window = SDL_CreateWindow(Title, 0, 0, WindowSize, WindowSize, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        ASSERT_TRUE(window) << SDL_GetError();
        PresentParameters parameters;
        parameters.backBufferWidth = PictureWidth;
        parameters.backBufferHeight = PictureHeight;
        parameters.backBufferFormat = Format::X8R8G8B8;
        parameters.windowed = true;
        parameters.presentationInterval = presentInterval::Immediate;
        gl::GLFeatures features;
        features.drawsOnCpu = GetParam();
        ASSERT_EQ(gl::GLDevice::create(window, parameters, features, device), Result::Ok);
    }

    void TearDown() override
    {
        device.reset();
        if (window)
            SDL_DestroyWindow(window);
    }

    // The back buffer's left half white with its top 8 rows red, its right half blue.
    void presentHalves()
    {
        ASSERT_EQ(device->clear(clearFlags::Target, 0xFF0000FF, 1, 0), Result::Ok);
        device->setRenderState(RenderState::ScissorTestEnable, 1);
        ASSERT_EQ(device->setScissorRect({0, 0, PictureWidth / 2, PictureHeight}), Result::Ok);
        ASSERT_EQ(device->clear(clearFlags::Target, 0xFFFFFFFF, 1, 0), Result::Ok);
        ASSERT_EQ(device->setScissorRect({0, 0, PictureWidth / 2, 8}), Result::Ok);
        ASSERT_EQ(device->clear(clearFlags::Target, 0xFFFF0000, 1, 0), Result::Ok);
        device->setRenderState(RenderState::ScissorTestEnable, 0);
        ASSERT_EQ(device->present(), Result::Ok);
    }

    // The window's client area as the X server shows it, once the picture has arrived. The
    // limit is generous: a loaded machine may take seconds to map the window.
    std::vector<uint32_t> shown(const test::XServerView& view)
    {
        std::vector<uint32_t> pixels;
        for (int attempt = 0; attempt < 600; ++attempt) {
            presentHalves();
            const auto state = view.viewableWindowState(Title);
            if (state) {
                pixels = view.readScreen(state->x, state->y, WindowSize, WindowSize);
                if (pixels[64 * WindowSize + 10] == 0xFFFFFF)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return pixels;
    }

    static inline std::unique_ptr<Adapter> adapter;
    SDL_Window* window = nullptr;
    std::unique_ptr<Device> device;
};

TEST_P(GLPresent, DoublesThePicturePixelForPixelBetweenBlackBars)
{
    test::XServerView view;
    const std::vector<uint32_t> pixels = shown(view);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(WindowSize * WindowSize));
    const auto at = [&pixels](int x, int y) { return pixels[static_cast<size_t>(y * WindowSize + x)]; };
    // 48 rows doubled are 96, centred: 16 rows of bar above and below.
    for (int x : {0, 63, 64, 127}) {
        EXPECT_EQ(at(x, 0), 0u) << x;
        EXPECT_EQ(at(x, 15), 0u) << x;
        EXPECT_EQ(at(x, 112), 0u) << x;
        EXPECT_EQ(at(x, 127), 0u) << x;
    }
    for (int y : {16, 31})
        EXPECT_EQ(at(0, y), 0xFF0000u) << "the top rows stay on top, doubled; row " << y;
    for (int y : {32, 64, 111}) {
        EXPECT_EQ(at(0, y), 0xFFFFFFu) << y;
        EXPECT_EQ(at(63, y), 0xFFFFFFu) << "the last white pixel, doubled, unmixed with blue; row " << y;
        EXPECT_EQ(at(64, y), 0x0000FFu) << "the first blue pixel, doubled; row " << y;
        EXPECT_EQ(at(127, y), 0x0000FFu) << y;
    }
    EXPECT_EQ(glStatistics(*device)->sharedMemoryPresents > 0, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ways, GLPresent, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SharedMemory" : "GLSwap"; });

}  // namespace
}  // namespace QEL::gpu
