#include "platform/os/SdlBackend.h"

#include <cstdio>
#include <string>

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#endif

#include "platform/os/Desktop.h"
#include "platform/os/SdlKeyMap.h"
#include "platform/os/VirtualKeys.h"

namespace QEL::os {

namespace {

// The generic modifier codes stand for either side of the keyboard.
struct SidedPair {
    int generic, left, right;
};
constexpr SidedPair sidedPairs[] = {
    {VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
    {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
    {VK_MENU, VK_LMENU, VK_RMENU},
};

// Until a window's first picture arrives, the X server fills what is exposed of it with
// its background: black, not whatever lay below (a white screen while the game loads).
// A browser's canvas has no such background of its own.
void blackenBackground([[maybe_unused]] SDL_Window* window)
{
#ifndef __EMSCRIPTEN__
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    XSetWindowBackground(display, info.info.x11.window, BlackPixel(display, DefaultScreen(display)));
#endif
}

// In the browser nothing is drawn and no input arrives until the game's code returns to
// it. The game's loops never return, so they pause here, where each frame asks for its
// input, and resume in a later turn of the browser. Only once the messages of the last
// turn are all taken: a loop that takes several in a row stays in the same turn.
void yieldToBrowser()
{
#ifdef __EMSCRIPTEN__
    if (desktop().queue.empty())
        emscripten_sleep(0);
#endif
}

}  // namespace

SdlBackend::SdlBackend()
{
    // A closed window is reported to its procedure, which decides whether to quit, as
    // with Win32; SDL must not add a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
#ifdef __EMSCRIPTEN__
    // Keys belong to the game only where it is drawn: the page's form and report panel
    // keep theirs (arrows in a list, Tab between controls).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#endif
    eventsStarted = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (eventsStarted)
        controllers = std::make_unique<SdlControllers>();
}

SdlBackend::~SdlBackend()
{
    controllers.reset();
    if (videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (eventsStarted)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool SdlBackend::startVideo()
{
    if (videoStarted)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        writeDebugText((std::string("SDL video: ") + SDL_GetError() + "\n").c_str());
        return false;
    }
    videoStarted = true;
    SDL_ShowCursor(cursorShown ? SDL_ENABLE : SDL_DISABLE);
    return true;
}

void SdlBackend::pumpEvents()
{
    yieldToBrowser();
    if (!eventsStarted)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        handleEvent(event);
}

void SdlBackend::waitEvents()
{
    SDL_Event event;
    if (eventsStarted && SDL_WaitEvent(&event) != 0)
        handleEvent(event);
    pumpEvents();
}

void SdlBackend::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        postQuitMessage(0);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event);
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    default:
        if (controllers)
            controllers->handle(event, [](int virtualKey, bool pressed) {
                // Controllers belong to no window: their keys are thread messages.
                const LPARAM flags = pressed ? 1 : 1 | KEY_PREVIOUSLY_DOWN | KEY_RELEASED;
                postMessage(nullptr, pressed ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(virtualKey), flags);
            });
        break;
    }
}

void SdlBackend::handleWindowEvent(const SDL_Event& event)
{
    HWND window = windowWithId(event.window.windowID);
    if (window == nullptr)
        return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        postMessage(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Key releases made elsewhere never reach this window: nothing counts as held.
        heldKeys.clear();
        postMessage(window, WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        postMessage(window, WM_SETFOCUS, 0, 0);
        break;
    default:
        break;
    }
}

void SdlBackend::handleKey(const SDL_Event& event)
{
    const KeyCodes codes = keyCodesFromSdl(event.key.keysym.sym);
    if (codes.virtualKey == 0)
        return;
    const bool pressed = event.type == SDL_KEYDOWN;
    if (pressed)
        heldKeys.insert(codes.sidedKey);
    // Keys pressed or released while Alt is down are system keys (Alt+Enter), as on Windows.
    const bool alt = isKeyHeld(VK_MENU);
    if (!pressed)
        heldKeys.erase(codes.sidedKey);
    LPARAM lParam = 1;
    if (alt)
        lParam |= KEY_ALT_DOWN;
    if (!pressed)
        lParam |= KEY_PREVIOUSLY_DOWN | KEY_RELEASED;
    if (pressed && event.key.repeat != 0)
        lParam |= KEY_PREVIOUSLY_DOWN;
    const uint32_t message = pressed ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    postMessage(windowWithId(event.key.windowID), message, static_cast<WPARAM>(codes.virtualKey), lParam);
}

HWND SdlBackend::windowWithId(uint32_t id) const
{
    const auto found = windowsById.find(id);
    return found == windowsById.end() ? nullptr : found->second;
}

bool SdlBackend::isKeyHeld(int virtualKey)
{
    if (controllers && controllers->isHeld(virtualKey))
        return true;
    for (const SidedPair& pair : sidedPairs)
        if (pair.generic == virtualKey)
            return heldKeys.contains(pair.left) || heldKeys.contains(pair.right);
    return heldKeys.contains(virtualKey);
}

int64_t SdlBackend::counter()
{
    return static_cast<int64_t>(SDL_GetPerformanceCounter());
}

int64_t SdlBackend::counterFrequency()
{
    return static_cast<int64_t>(SDL_GetPerformanceFrequency());
}

void SdlBackend::setCursorVisible(bool visible)
{
    cursorShown = visible;
    if (videoStarted)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::writeDebugText(const char* text)
{
    std::fputs(text, stderr);
}

bool SdlBackend::openWindow(Window& window, const WindowDesc& desc)
{
    if (!startVideo())
        return false;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (desc.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdlWindow = SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, desc.width, desc.height, flags);
    if (sdlWindow == nullptr) {
        writeDebugText((std::string("SDL window: ") + SDL_GetError() + "\n").c_str());
        return false;
    }
    blackenBackground(sdlWindow);
    window.native = sdlWindow;
    windowsById[SDL_GetWindowID(sdlWindow)] = &window;
    return true;
}

void SdlBackend::closeWindow(Window& window)
{
    auto* sdlWindow = static_cast<SDL_Window*>(window.native);
    windowsById.erase(SDL_GetWindowID(sdlWindow));
    SDL_DestroyWindow(sdlWindow);
    window.native = nullptr;
}

void SdlBackend::setWindowVisible(Window& window, bool visible)
{
    auto* sdlWindow = static_cast<SDL_Window*>(window.native);
    if (!visible) {
        SDL_HideWindow(sdlWindow);
        return;
    }
    SDL_ShowWindow(sdlWindow);
    SDL_RaiseWindow(sdlWindow);  // a shown window takes the keyboard, as on Windows
}

bool SdlBackend::resizeWindow(Window& window, int width, int height)
{
    SDL_SetWindowSize(static_cast<SDL_Window*>(window.native), width, height);
    return true;
}

}  // namespace QEL::os
