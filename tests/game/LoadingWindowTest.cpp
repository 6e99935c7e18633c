// The game's window as the X server shows it while the game loads: black from the moment
// it is mapped, before anything is drawn into it, then black with the loading line. The
// screen below is white, as a light desktop would be. Runs on a display of its own, bare
// and under a window manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "game/LoadingScreen.h"
#include "graphics/OverlayResources.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "render_d3d9/Module.h"
#include "tests/platform/desktop/XServerView.h"

// Last: its macros would rename what the engine's headers declare.
#include <X11/Xlib.h>

namespace QEL::test {
namespace {

constexpr const char* DeviceWindowTitle = "Qelwyns Engine 1.5 - Direct3D9 render module";

// The root window's background painted white through a connection of the test's own.
void whitenTheDesktop()
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    XSetWindowBackground(display, root, WhitePixel(display, DefaultScreen(display)));
    XClearWindow(display, root);
    XSync(display, False);
    XCloseDisplay(display);
}

struct Picture {
    int brightest = 0;   // of the three channels of every pixel
    int brightRows = 0;  // rows holding a pixel brighter than 128
};

Picture pictureOf(const XServerView& view, const XServerView::WindowState& window)
{
    const std::vector<uint32_t> pixels = view.readScreen(window.x, window.y, window.width, window.height);
    Picture picture;
    for (int row = 0; row < window.height; ++row) {
        bool bright = false;
        for (int column = 0; column < window.width; ++column) {
            const uint32_t pixel = pixels[static_cast<size_t>(row * window.width + column)];
            const int channel = static_cast<int>(std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}));
            picture.brightest = std::max(picture.brightest, channel);
            bright = bright || channel > 128;
        }
        picture.brightRows += bright;
    }
    return picture;
}

TEST(LoadingWindow, IsBlackFromItsMappingAndThenShowsTheLoadingLine)
{
    whitenTheDesktop();
    XServerView view;
    d3d9::registerModule();
    RenderSystem::instance().loadModule("d3d9");
    RenderDevice* device = RenderSystem::instance().createDevice();
    device->create(640, 480, 1, 3, 0, 0);

    std::optional<XServerView::WindowState> window;
    for (int attempt = 0; attempt < 500 && !window; ++attempt) {
        window = view.viewableWindowState(DeviceWindowTitle);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(window) << "the device window was mapped";
    EXPECT_EQ(pictureOf(view, *window).brightest, 0) << "black before the first frame";

    {
        LoadingScreen loading;
        loading.show("Loading");
        const Picture shown = pictureOf(view, *window);
        EXPECT_GT(shown.brightest, 128) << "the loading line";
        EXPECT_GT(shown.brightRows, 5);
        EXPECT_LT(shown.brightRows, 40) << "one line, the rest black";
    }
    resetOverlayResources();
    d3d9::resetModule();
    RenderSystem::instance().reset();
}

}  // namespace
}  // namespace QEL::test
