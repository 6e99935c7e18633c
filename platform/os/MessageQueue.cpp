/*
 * Runs the message loop over the one queue of the desktop. Posted messages join its end;
 * peekMessage and getMessage let the backend add fresh input, then take from the front.
 * translateMessage turns key presses into characters, and dispatchMessage hands a message to its
 * window's procedure through sendMessage, which bypasses the queue.
 */
#include "platform/os/Messages.h"

#include "platform/os/Desktop.h"
#include "platform/os/VirtualKeys.h"
#include "platform/os/Window.h"

namespace QEL::os {

namespace {

bool takeMessage(Message& message, bool remove)
{
    auto& queue = desktop().queue;
    if (queue.empty())
        return false;
    message = queue.front();
    if (remove)
        queue.pop_front();
    return true;
}

// The character a key press types, or 0 when it types none.
WPARAM typedCharacter(int virtualKey)
{
    const bool shifted = backend().isKeyHeld(VK_SHIFT);
    // Shift counts as it is held now, at translation, not when the key went down. Unshifted 'A'
    // gives 65 - 65 + 97 = 97, 'a'.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return shifted ? virtualKey : virtualKey - 'A' + 'a';
    if (virtualKey >= '0' && virtualKey <= '9')
        return shifted ? 0 : virtualKey;
    switch (virtualKey) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return 0x1B;
    case VK_TAB:
        return '\t';
    case VK_BACK:
        return '\b';
    default:
        return 0;
    }
}

}  // namespace

bool peekMessage(Message& message, uint32_t remove)
{
    backend().pumpEvents();
    return takeMessage(message, remove == PM_REMOVE);
}

bool getMessage(Message& message)
{
    backend().pumpEvents();
    // Loops because a wait may end without a message having been posted.
    while (!takeMessage(message, true))
        backend().waitEvents();
    return message.message != WM_QUIT;
}

bool translateMessage(const Message& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    const WPARAM character = typedCharacter(static_cast<int>(message.wParam));
    if (character == 0)
        return false;
    // The character joins the end of the queue, behind messages already waiting.
    return postMessage(message.window, WM_CHAR, character, message.lParam);
}

LRESULT dispatchMessage(const Message& message)
{
    if (message.window == nullptr)
        return 0;
    return sendMessage(message.window, message.message, message.wParam, message.lParam);
}

LRESULT sendMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (!isWindow(window))
        return 0;
    // A copy, so the procedure may unregister its own class while it runs.
    const WindowProcedure procedure = desktop().classes.at(window->className);
    return procedure(window, message, wParam, lParam);
}

bool postMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // A null window is accepted; dispatchMessage later drops such a message.
    if (window != nullptr && !isWindow(window))
        return false;
    desktop().queue.push_back(Message{window, message, wParam, lParam});
    return true;
}

void postQuitMessage(int exitCode)
{
    // Queued like the rest, so messages posted earlier are still delivered before getMessage
    // returns false.
    desktop().queue.push_back(Message{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

LRESULT defWindowProc(HWND window, uint32_t message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        destroyWindow(window);
    return 0;
}

}  // namespace QEL::os
