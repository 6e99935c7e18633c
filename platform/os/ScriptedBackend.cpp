/*
 * Input queued by a test waits in a list until a pump posts it to the message queue. Key messages
 * and key state are separate here: queueKeyDown leaves isKeyHeld unchanged, so a test that needs
 * both also calls holdKey.
 */
#include "platform/os/ScriptedBackend.h"

#include <stdexcept>

namespace QEL::os {

void ScriptedBackend::queueMessage(const Message& message)
{
    pending.push_back(message);
}

void ScriptedBackend::queueKeyDown(int virtualKey)
{
    queueMessage(Message{nullptr, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1});
}

void ScriptedBackend::queueKeyUp(int virtualKey)
{
    // Repeat count 1 with bits 30 and 31 set gives 0xC0000001 in the low 32 bits.
    queueMessage(Message{nullptr, WM_KEYUP, static_cast<WPARAM>(virtualKey), 1 | KEY_PREVIOUSLY_DOWN | KEY_RELEASED});
}

void ScriptedBackend::holdKey(int virtualKey)
{
    heldKeys.insert(virtualKey);
}
void ScriptedBackend::releaseKey(int virtualKey)
{
    heldKeys.erase(virtualKey);
}
void ScriptedBackend::setCounter(int64_t value)
{
    count = value;
}
void ScriptedBackend::setCounterStep(int64_t step)
{
    countStep = step;
}
void ScriptedBackend::setFrequency(int64_t value)
{
    frequency = value;
}

void ScriptedBackend::pumpEvents()
{
    while (!pending.empty()) {
        // Copied, because pop_front destroys the element before its fields are posted.
        const Message message = pending.front();
        pending.pop_front();
        postMessage(message.window, message.message, message.wParam, message.lParam);
    }
}

void ScriptedBackend::waitEvents()
{
    if (pending.empty())
        throw std::logic_error("ScriptedBackend: waiting for input, but none is queued");
    pumpEvents();
}

bool ScriptedBackend::isKeyHeld(int virtualKey)
{
    return heldKeys.contains(virtualKey);
}

int64_t ScriptedBackend::counter()
{
    // The read returns the value before the step: from 100 with step 5, reads give 100, 105, 110.
    const int64_t value = count;
    count += countStep;
    return value;
}

int64_t ScriptedBackend::counterFrequency()
{
    return frequency;
}
void ScriptedBackend::setCursorVisible(bool visible)
{
    cursorShown = visible;
}
void ScriptedBackend::writeDebugText(const char* text)
{
    debugOutput += text;
}

bool ScriptedBackend::openWindow(Window&, const WindowDesc&)
{
    // Opening succeeds without a native window; just the count changes, so a test can compare
    // opens with closes.
    ++windowsOpen;
    return true;
}

void ScriptedBackend::closeWindow(Window&)
{
    --windowsOpen;
}
void ScriptedBackend::setWindowVisible(Window&, bool) {}
bool ScriptedBackend::resizeWindow(Window&, int, int)
{
    return true;
}

}  // namespace QEL::os
