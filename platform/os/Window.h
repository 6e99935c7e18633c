// Top-level windows: a window belongs to a registered class, whose procedure receives
// the window's messages. On the SDL backend each window is an OpenGL-capable SDL window.
#pragma once

#include <functional>
#include <string>

#include "platform/os/Messages.h"

namespace QEL::os {

using WindowProcedure = std::function<LRESULT(HWND, uint32_t, WPARAM, LPARAM)>;

struct WindowClass {
    std::string name;
    WindowProcedure procedure;
};

struct WindowDesc {
    std::string className{};
    std::string title{};
    int x = 0;
    int y = 0;
    int width = 640;
    int height = 480;
    bool fullscreen = false;  // covers the desktop; the size stays the requested one
};

// False when the name is empty, the procedure missing or the name already registered.
bool registerClass(const WindowClass& windowClass);

// False when the class is not registered or still has windows.
bool unregisterClass(const std::string& name);

// Creates the window hidden (showWindow makes it visible). Null when the class is not
// registered or the system refuses the window.
HWND createWindow(const WindowDesc& desc);

// Closes the window and drops its queued messages. False for a window that is not live.
bool destroyWindow(HWND window);

bool isWindow(HWND window);
void showWindow(HWND window, bool visible);

// Changes the client size. False for a window that is not live or a refused size.
bool setWindowSize(HWND window, int width, int height);

// The backend's own window object: an SDL_Window* on the SDL backend, null on the
// scripted backend or for a window that is not live.
void* nativeWindow(HWND window);

}  // namespace QEL::os
