// A backend without a display for tests: the test queues input, holds and releases
// keys and moves the counter, so loops built on the os layer run deterministically.
#pragma once

#include <deque>
#include <set>
#include <string>

#include "platform/os/Backend.h"

namespace QEL::os {

class ScriptedBackend : public Backend {
public:
    // Input that arrives at the next pump, in the order queued.
    void queueMessage(const Message& message);
    void queueKeyDown(int virtualKey);  // WM_KEYDOWN with the key's lParam
    void queueKeyUp(int virtualKey);

    // The key state as getAsyncKeyState reports it; no message is queued.
    void holdKey(int virtualKey);
    void releaseKey(int virtualKey);

    void setCounter(int64_t value);
    // Added to the counter after every read, so each frame measures `step` counts.
    void setCounterStep(int64_t step);
    // 0 makes the counter unavailable.
    void setFrequency(int64_t value);

    bool cursorVisible() const { return cursorShown; }
    const std::string& debugText() const { return debugOutput; }
    int openWindowCount() const { return windowsOpen; }

    void pumpEvents() override;
    // Nothing can arrive while the test is blocked: an empty script is a test error and
    // throws std::logic_error instead of hanging.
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
    std::deque<Message> pending;
    std::set<int> heldKeys;
    int64_t count = 0;
    int64_t countStep = 0;
    int64_t frequency = 1000000;
    bool cursorShown = true;
    std::string debugOutput;
    int windowsOpen = 0;
};

}  // namespace QEL::os
