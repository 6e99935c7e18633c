/*
 * Checks the rules for window classes and windows on a scripted backend: a class must be
 * registered before a window can use it and cannot go while one does. The last test covers what a
 * change of backend clears away.
 */
#include "tests/platform/os/ScriptedDesktop.h"

using namespace QEL::os;

namespace {

using Windows = ScriptedDesktop;

LRESULT quietProcedure(HWND, uint32_t, WPARAM, LPARAM)
{
    return 0;
}

TEST_F(Windows, ClassRegistrationRules)
{
    EXPECT_FALSE(registerClass({"", quietProcedure}));
    EXPECT_FALSE(registerClass({"noProcedure", nullptr}));
    EXPECT_TRUE(registerClass({"rd3d9Window", quietProcedure}));
    EXPECT_FALSE(registerClass({"rd3d9Window", quietProcedure}));
    // This fails because no class has that exact name, so the registered one stays for the steps
    // below.
    EXPECT_FALSE(unregisterClass("RD3D9WINDOW")) << "class names are case-sensitive";

    HWND window = createWindow({.className = "rd3d9Window", .title = "t", .width = 320, .height = 200});
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(unregisterClass("rd3d9Window")) << "a class with live windows stays";
    EXPECT_TRUE(destroyWindow(window));
    // A handle that was already destroyed is refused.
    EXPECT_FALSE(destroyWindow(window));
    EXPECT_TRUE(unregisterClass("rd3d9Window"));
    EXPECT_FALSE(unregisterClass("rd3d9Window"));
    EXPECT_TRUE(registerClass({"rd3d9Window", quietProcedure})) << "a class can come back";
}

TEST_F(Windows, CreationNeedsARegisteredClass)
{
    EXPECT_EQ(createWindow({.className = "unknown"}), nullptr);
    EXPECT_EQ(scripted.openWindowCount(), 0);
}

TEST_F(Windows, SizeAndVisibility)
{
    registerClass({"c", quietProcedure});
    HWND window = createWindow({.className = "c", .width = 320, .height = 200});
    EXPECT_FALSE(window->visible) << "windows start hidden";
    showWindow(window, true);
    EXPECT_TRUE(window->visible);
    EXPECT_TRUE(setWindowSize(window, 800, 600));
    EXPECT_EQ(window->width, 800);
    EXPECT_EQ(window->height, 600);
    // A width of zero is refused.
    EXPECT_FALSE(setWindowSize(window, 0, 600));
    EXPECT_EQ(nativeWindow(window), nullptr) << "the scripted backend has no native windows";
}

TEST_F(Windows, InstallingABackendClearsTheDesktop)
{
    registerClass({"c", quietProcedure});
    createWindow({.className = "c"});
    postQuitMessage(0);
    QEL::os::ScriptedBackend other;
    setBackend(&other);
    // The old backend's window is closed, and the queued quit message is dropped as well.
    EXPECT_EQ(scripted.openWindowCount(), 0);
    Message message;
    EXPECT_FALSE(peekMessage(message, PM_REMOVE));
    // Succeeds only because the earlier registration was cleared; a duplicate name would be
    // refused.
    EXPECT_TRUE(registerClass({"c", quietProcedure}));
    // The local backend is about to go out of scope, so it must not stay installed.
    setBackend(&scripted);
}

}  // namespace
