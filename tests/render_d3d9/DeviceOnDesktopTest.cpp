// The device window on a display of its own, bare or with a window manager, judged by the
// X server: full screen covers the whole screen with the picture scaled whole and its
// aspect kept; a window of the chosen size on request, and Alt+Enter or F11 switch.
// Before Xlib, whose macros (None, Bool, ...) clash with its names.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <thread>

#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "platform/os/Os.h"
#include "render_d3d9/Device.h"
#include "render_d3d9/Module.h"
#include "render_d3d9/ModuleState.h"
#include "tests/platform/desktop/XServerView.h"

namespace QEL::test {
namespace {

constexpr const char* WindowTitle = "Qelwyns Engine 1.5 - Direct3D9 render module";
constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Black = 0x000000;
// How long the window and the screen may take on a machine loaded by other programs.
constexpr auto Patience = std::chrono::seconds(60);

struct Area {
    int x, y, width, height;
    bool operator==(const Area&) const = default;
};

class DeviceOnDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        d3d9::registerModule();
        RenderSystem::instance().loadModule("d3d9");
        device = static_cast<d3d9::Device*>(RenderSystem::instance().createDevice());
        ASSERT_NE(device, nullptr);
    }

    void TearDown() override
    {
        d3d9::resetModule();
        RenderSystem::instance().reset();
    }

    // A red frame, presented.
    void presentRed()
    {
        device->clear({.clearColor = 1, .clearDepth = 1, .clearStencil = 0, .colour = {1, 0, 0, 1}});
        device->beginScene();
        device->endScene();
        device->present();
    }

    // The device window as the X server has it: viewable, with its place and size.
    std::optional<Area> windowArea() const
    {
        const auto state = screen.viewableWindowState(WindowTitle);
        if (!state)
            return std::nullopt;
        return Area{state->x, state->y, state->width, state->height};
    }

    // Runs the message pump, presenting red frames, until the window has the area (or a
    // minute has passed: a window manager on a loaded machine may take its time).
    bool settlesAt(const Area& expected)
    {
        return settles([&](const Area& area) { return area == expected; });
    }

    // The same for a window of the size, wherever a window manager may have put it (frames
    // and title bars are its own) as long as it is wholly on the screen.
    bool settlesAsWindow(int width, int height)
    {
        return settles([&](const Area& area) {
            return area.width == width && area.height == height && area.x >= 0 && area.y >= 0 &&
                   area.x + width <= screen.screenWidth() && area.y + height <= screen.screenHeight();
        });
    }

    bool settles(const std::function<bool(const Area&)>& wanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (std::chrono::steady_clock::now() < deadline) {
            pumpMessages();
            presentRed();
            const auto area = windowArea();
            if (area && wanted(*area))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const auto area = windowArea();
        ADD_FAILURE() << "window at "
                      << (area ? std::to_string(area->x) + "," + std::to_string(area->y) + " " +
                                     std::to_string(area->width) + "x" + std::to_string(area->height)
                               : std::string("nowhere"));
        return false;
    }

    static void pumpMessages()
    {
        os::Message message;
        while (os::peekMessage(message, os::PM_REMOVE)) {
            os::translateMessage(message);
            os::dispatchMessage(message);
        }
    }

    Area wholeScreen() const { return {0, 0, screen.screenWidth(), screen.screenHeight()}; }

    // Pixels of the screen inside `picture` that are not red, and outside it (within
    // `around`) that are not black, once there are none or a minute has passed: the window
    // may have its new size before the device has seen it and presented at that size.
    int wrongPixels(const Area& picture, const Area& around)
    {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        int wrong = wrongPixelsNow(picture, around);
        while (wrong != 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            pumpMessages();
            presentRed();
            wrong = wrongPixelsNow(picture, around);
        }
        return wrong;
    }

    int wrongPixelsNow(const Area& picture, const Area& around) const
    {
        const std::vector<uint32_t> pixels = screen.readScreen(around.x, around.y, around.width, around.height);
        int wrong = 0;
        for (int y = around.y; y < around.y + around.height; ++y)
            for (int x = around.x; x < around.x + around.width; ++x) {
                const bool inside =
                    x >= picture.x && x < picture.x + picture.width && y >= picture.y && y < picture.y + picture.height;
                wrong +=
                    pixels[static_cast<size_t>(y - around.y) * around.width + (x - around.x)] != (inside ? Red : Black);
            }
        return wrong;
    }

    XServerView screen;
    d3d9::Device* device = nullptr;
};

TEST_F(DeviceOnDesktop, FullScreenCoversTheScreenWithTheWholePictureAtItsAspect)
{
    ASSERT_EQ(wholeScreen(), (Area{0, 0, 1280, 960}));
    const struct {
        int width, height;
        Area picture;
    } cases[] = {
        {640, 480, {0, 0, 1280, 960}},     // the same shape: scaled to fill
        {1280, 720, {0, 120, 1280, 720}},  // wider: black bars above and below
        {800, 800, {160, 0, 960, 960}},    // narrower: black bars left and right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        device->create(c.width, c.height, 1, 3, 1, 0);
        ASSERT_TRUE(settlesAt(wholeScreen()));
        EXPECT_EQ(wrongPixels(c.picture, wholeScreen()), 0);
        device->destroy();
    }
}

TEST_F(DeviceOnDesktop, SwitchesToAWindowOfTheChosenSizeAndBack)
{
    device->create(640, 480, 1, 3, 1, 0);
    ASSERT_TRUE(settlesAt(wholeScreen()));
    device->setWindowType(0);
    EXPECT_FALSE(device->isFullscreen());
    ASSERT_TRUE(settlesAsWindow(640, 480));
    const Area window = *windowArea();
    EXPECT_EQ(wrongPixels(window, window), 0) << "the window shows the whole picture";
    if (!screen.managed()) {
        EXPECT_EQ(window, (Area{320, 240, 640, 480})) << "centred";
    }
    device->setWindowType(1);
    ASSERT_TRUE(settlesAt(wholeScreen()));
    EXPECT_EQ(wrongPixels(wholeScreen(), wholeScreen()), 0);
}

TEST_F(DeviceOnDesktop, AltEnterAndF11SwitchAtAnyMoment)
{
    device->create(640, 480, 1, 3, 1, 0);
    ASSERT_TRUE(settlesAt(wholeScreen()));
    screen.typeKey(XK_Return, XK_Alt_L);
    ASSERT_TRUE(settlesAsWindow(640, 480));
    EXPECT_FALSE(device->isFullscreen());
    screen.typeKey(XK_F11);
    ASSERT_TRUE(settlesAt(wholeScreen()));
    EXPECT_TRUE(device->isFullscreen());
    screen.typeKey(XK_F11);
    ASSERT_TRUE(settlesAsWindow(640, 480));
    // Return alone is for the game, not the window: had it switched, the F11 typed after
    // it would switch back to the window.
    screen.typeKey(XK_Return);
    screen.typeKey(XK_F11);
    ASSERT_TRUE(settlesAt(wholeScreen()));
    EXPECT_TRUE(device->isFullscreen());
}

}  // namespace
}  // namespace QEL::test
