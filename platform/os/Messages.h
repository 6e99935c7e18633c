// The thread's message queue: system input (key presses, window close, quit) and
// posted messages wait here in arrival order until the program's loop takes them.
#pragma once

#include <cstdint>

namespace QEL::os {

struct Window;
using HWND = Window*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// Message codes, with their Windows values.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_SETFOCUS = 0x0007;   // to a window: it has the keyboard again
constexpr uint32_t WM_KILLFOCUS = 0x0008;  // to a window: the keyboard went elsewhere; no key is held
constexpr uint32_t WM_CLOSE = 0x0010;      // to a window: its close box was pressed
constexpr uint32_t WM_QUIT = 0x0012;       // wParam: exit code; belongs to no window
constexpr uint32_t WM_KEYDOWN = 0x0100;    // wParam: virtual-key code; lParam: see below
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;        // wParam: character code, posted by translateMessage
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;  // a key pressed while Alt is down; as WM_KEYDOWN
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_COMMAND = 0x0111;  // low word of wParam: control id

// lParam of key messages: repeat count 1 in the low word; bit 29 set while Alt is down
// (system keys); bit 30 set when the key was already down (an auto-repeat or a key up);
// bit 31 set for a key up.
constexpr LPARAM KEY_ALT_DOWN = LPARAM(1) << 29;
constexpr LPARAM KEY_PREVIOUSLY_DOWN = LPARAM(1) << 30;
constexpr LPARAM KEY_RELEASED = LPARAM(1) << 31;

// Remove flags of peekMessage.
constexpr uint32_t PM_NOREMOVE = 0;
constexpr uint32_t PM_REMOVE = 1;

struct Message {
    HWND window = nullptr;  // null for messages that belong to no window
    uint32_t message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Collects pending system input, then copies the oldest message into `message` and
// removes it when `remove` is PM_REMOVE. False when the queue is empty. Never blocks.
bool peekMessage(Message& message, uint32_t remove);

// Waits until a message is there and removes it. Returns false for WM_QUIT.
bool getMessage(Message& message);

// For a key press that types a character, posts WM_CHAR with that character (letters
// follow Shift; digits, space, Return, Escape, Tab and Backspace as on a US keyboard).
// Returns whether a character was posted.
bool translateMessage(const Message& message);

// Hands the message to its window's procedure and returns the procedure's result;
// 0 for messages without a (live) window.
LRESULT dispatchMessage(const Message& message);

// Calls the window's procedure at once, without the queue. 0 for a dead window.
LRESULT sendMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

// Appends a message to the queue. A null window makes it a thread message. False when
// the window is not live.
bool postMessage(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

// Appends WM_QUIT with the exit code.
void postQuitMessage(int exitCode);

// What a procedure does with messages it does not handle: WM_CLOSE destroys the window,
// everything else returns 0.
LRESULT defWindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

}  // namespace QEL::os
