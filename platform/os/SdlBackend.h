// The real backend on SDL2: system events become messages, windows are SDL windows
// created with SDL_WINDOW_OPENGL so the GPU layer can put its context on them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "platform/os/Backend.h"
#include "platform/os/SdlControllers.h"

union SDL_Event;

namespace QEL::os {

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void pumpEvents() override;
    void waitEvents() override;
    bool isKeyHeld(int virtualKey) override;
    int64_t counter() override;
    int64_t counterFrequency() override;
    void setCursorVisible(bool visible) override;
    void writeDebugText(const char* text) override;
    bool openWindow(Window& window, const WindowDesc& desc) override;
    void closeWindow(Window& window) override;
    void setWindowVisible(Window& window, bool visible) override;
    bool resizeWindow(Window& window, int width, int height) override;

private:
    bool startVideo();
    void handleEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    HWND windowWithId(uint32_t id) const;

    bool eventsStarted = false;
    bool videoStarted = false;
    bool cursorShown = true;
    // Held keys by their sided code. Kept from the key events themselves rather than
    // SDL's keyboard snapshot, so that injected events count like real presses.
    std::set<int> heldKeys;
    std::map<uint32_t, HWND> windowsById;
    // After the events subsystem, which it needs.
    std::unique_ptr<SdlControllers> controllers;
};

}  // namespace QEL::os
