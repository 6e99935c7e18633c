// What a backend supplies to the os layer: system input, key state, counter, cursor,
// debug output and native windows. The layer itself keeps the queue, the classes and
// the windows, so every backend behaves the same above these few operations.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/Window.h"

namespace QEL::os {

struct Window {
    std::string className;
    std::string title;
    int width = 0;
    int height = 0;
    bool visible = false;
    void* native = nullptr;  // the backend's object for the window, if it has one
};

class Backend {
public:
    virtual ~Backend() = default;

    // Posts the input that arrived since the last call (postMessage, postQuitMessage).
    virtual void pumpEvents() = 0;
    // Like pumpEvents, but first waits until there is input.
    virtual void waitEvents() = 0;

    virtual bool isKeyHeld(int virtualKey) = 0;
    virtual int64_t counter() = 0;
    virtual int64_t counterFrequency() = 0;
    virtual void setCursorVisible(bool visible) = 0;
    virtual void writeDebugText(const char* text) = 0;

    // Gives the window its native side (sets `native` when there is one). False when the
    // system refuses it.
    virtual bool openWindow(Window& window, const WindowDesc& desc) = 0;
    virtual void closeWindow(Window& window) = 0;
    virtual void setWindowVisible(Window& window, bool visible) = 0;
    virtual bool resizeWindow(Window& window, int width, int height) = 0;
};

// Installs a backend for the whole process on a clean desktop: the windows of the
// previous backend are destroyed, classes unregistered, the queue emptied and the
// cursor counter reset. Null reinstalls the SDL backend, the one in use by default.
// The caller keeps ownership and must reinstall another before destroying it.
void setBackend(Backend* replacement);

}  // namespace QEL::os
