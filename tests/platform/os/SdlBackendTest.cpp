// A real SDL window on the display (Xvfb when headless): injected SDL events arrive as
// Win32-shaped messages and drive the key state.
#include <vector>

#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include "platform/os/Backend.h"
#include "platform/os/Os.h"

using namespace QEL::os;

namespace {

// Gives each test a visible window on the default backend. The window procedure records what it
// gets in received and then hands it to defWindowProc, so default handling such as destruction on
// close still happens.
class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installing a backend clears earlier classes and windows, so the class name below is free
        // again for each test.
        setBackend(nullptr);
        ASSERT_TRUE(registerClass({"osTestWindow", [this](HWND w, uint32_t code, WPARAM wp, LPARAM lp) {
                                       received.push_back({w, code, wp, lp});
                                       return defWindowProc(w, code, wp, lp);
                                   }}));
        window = createWindow({.className = "osTestWindow", .title = "os test", .width = 160, .height = 120});
        ASSERT_NE(window, nullptr);
        showWindow(window, true);
        // The SDL handle is needed for the window ID that injected events must carry.
        sdlWindow = static_cast<SDL_Window*>(nativeWindow(window));
        ASSERT_NE(sdlWindow, nullptr);
    }
    void TearDown() override { setBackend(nullptr); }

    void pushKey(Uint32 type, SDL_Keycode key)
    {
        // Zeroing leaves the modifier field empty, so a test that needs Alt or Shift has to push
        // that key's own event first.
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(sdlWindow);
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative
        // number on error.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // The next message with the code, skipping what the display sends on its own.
    Message nextMessage(uint32_t code)
    {
        // Skipped messages are removed for good, so a test must ask for codes in the order they
        // arrive. If none matches, the failure is recorded and an empty message returned, and the
        // test runs on with zeros.
        Message message;
        while (peekMessage(message, PM_REMOVE))
            if (message.message == code)
                return message;
        ADD_FAILURE() << "no message " << code;
        return {};
    }

    std::vector<Message> received;
    HWND window = nullptr;
    SDL_Window* sdlWindow = nullptr;
};

TEST_F(SdlWindow, IsAnOpenGLWindowOfTheRequestedSize)
{
    EXPECT_NE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL, 0u);
    int width = 0, height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "os test");
}

TEST_F(SdlWindow, KeyPressBecomesKeyDownAndHeldState)
{
    pushKey(SDL_KEYDOWN, SDLK_a);
    const Message down = nextMessage(WM_KEYDOWN);
    EXPECT_EQ(down.window, window);
    EXPECT_EQ(down.wParam, WPARAM('A'));
    EXPECT_NE(getAsyncKeyState('A') & 0x8000, 0);
    EXPECT_EQ(getAsyncKeyState(VK_LEFT), 0);

    // The message names the key only as VK_SHIFT, while the key state also tells the sides apart:
    // right is down, left is not.
    pushKey(SDL_KEYDOWN, SDLK_RSHIFT);
    EXPECT_EQ(nextMessage(WM_KEYDOWN).wParam, WPARAM(VK_SHIFT));
    EXPECT_NE(getAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_NE(getAsyncKeyState(VK_RSHIFT) & 0x8000, 0);
    EXPECT_EQ(getAsyncKeyState(VK_LSHIFT), 0);

    pushKey(SDL_KEYUP, SDLK_a);
    const Message up = nextMessage(WM_KEYUP);
    EXPECT_EQ(up.wParam, WPARAM('A'));
    EXPECT_NE(up.lParam & KEY_RELEASED, 0);
    EXPECT_EQ(getAsyncKeyState('A'), 0);
    pushKey(SDL_KEYUP, SDLK_RSHIFT);
}

TEST_F(SdlWindow, KeysWhileAltIsDownAreSystemKeys)
{
    // Alt's own press and release are system keys too. Return counts as one only between them: the
    // second press of Return, after Alt is up, must come as a plain WM_KEYDOWN without the Alt
    // flag.
    pushKey(SDL_KEYDOWN, SDLK_LALT);
    EXPECT_EQ(nextMessage(WM_SYSKEYDOWN).wParam, WPARAM(VK_MENU));
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    const Message enter = nextMessage(WM_SYSKEYDOWN);
    EXPECT_EQ(enter.wParam, WPARAM(VK_RETURN));
    EXPECT_NE(enter.lParam & KEY_ALT_DOWN, 0);
    pushKey(SDL_KEYUP, SDLK_RETURN);
    EXPECT_EQ(nextMessage(WM_SYSKEYUP).wParam, WPARAM(VK_RETURN));
    pushKey(SDL_KEYUP, SDLK_LALT);
    EXPECT_EQ(nextMessage(WM_SYSKEYUP).wParam, WPARAM(VK_MENU));
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    const Message plain = nextMessage(WM_KEYDOWN);
    EXPECT_EQ(plain.wParam, WPARAM(VK_RETURN));
    EXPECT_EQ(plain.lParam & KEY_ALT_DOWN, 0);
    pushKey(SDL_KEYUP, SDLK_RETURN);
}

TEST_F(SdlWindow, CloseGoesToTheWindowProcedureAndQuitToTheQueue)
{
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(sdlWindow);
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);

    // The close message waits in the queue until it is dispatched; only then does the procedure
    // record it and the default handling destroy the window.
    dispatchMessage(nextMessage(WM_CLOSE));
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().message, WM_CLOSE);
    EXPECT_FALSE(isWindow(window)) << "the default procedure destroys a closed window";
    // The quit message belongs to no window, so it is still there after the window has gone.
    EXPECT_EQ(nextMessage(WM_QUIT).window, nullptr);
}

}  // namespace
