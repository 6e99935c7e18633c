/*
 * Keeps the list of live top-level windows and lets callers handle them through plain HWND
 * pointers. A class has to be registered before a window can be created from it, and it cannot be
 * removed while a window still carries its name. Calls that take a handle look it up in the list
 * first and reach the backend only when it is found.
 */
#include "platform/os/Window.h"

#include <algorithm>

#include "platform/os/Desktop.h"

namespace QEL::os {

namespace {

// Compares addresses without dereferencing the handle, so the handle of a destroyed window is
// simply not found.
auto findWindow(HWND window)
{
    auto& windows = desktop().windows;
    return std::find_if(windows.begin(), windows.end(),
                        [window](const std::unique_ptr<Window>& live) { return live.get() == window; });
}

}  // namespace

bool registerClass(const WindowClass& windowClass)
{
    if (windowClass.name.empty() || !windowClass.procedure)
        return false;
    return desktop().classes.emplace(windowClass.name, windowClass.procedure).second;
}

bool unregisterClass(const std::string& name)
{
    const auto& windows = desktop().windows;
    const bool inUse = std::any_of(windows.begin(), windows.end(),
                                   [&name](const std::unique_ptr<Window>& live) { return live->className == name; });
    return !inUse && desktop().classes.erase(name) == 1;
}

HWND createWindow(const WindowDesc& desc)
{
    if (!desktop().classes.contains(desc.className))
        return nullptr;
    auto window = std::make_unique<Window>();
    window->className = desc.className;
    window->title = desc.title;
    window->width = desc.width;
    window->height = desc.height;
    // The window joins the list only after the backend has opened it; on refusal the unique_ptr
    // frees it and no handle escapes.
    if (!backend().openWindow(*window, desc))
        return nullptr;
    desktop().windows.push_back(std::move(window));
    return desktop().windows.back().get();
}

bool destroyWindow(HWND window)
{
    const auto found = findWindow(window);
    if (found == desktop().windows.end())
        return false;
    backend().closeWindow(*window);
    // Queued messages hold the raw handle, so they must go before the window is freed by the erase
    // below.
    std::erase_if(desktop().queue, [window](const Message& queued) { return queued.window == window; });
    desktop().windows.erase(found);
    return true;
}

bool isWindow(HWND window)
{
    return window != nullptr && findWindow(window) != desktop().windows.end();
}

void showWindow(HWND window, bool visible)
{
    if (!isWindow(window))
        return;
    backend().setWindowVisible(*window, visible);
    window->visible = visible;
}

bool setWindowSize(HWND window, int width, int height)
{
    if (!isWindow(window) || width <= 0 || height <= 0)
        return false;
    if (!backend().resizeWindow(*window, width, height))
        return false;
    // The recorded size changes only once the backend has accepted it.
    window->width = width;
    window->height = height;
    return true;
}

void* nativeWindow(HWND window)
{
    return isWindow(window) ? window->native : nullptr;
}

}  // namespace QEL::os
