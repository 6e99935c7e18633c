#pragma once
// The X server's own view of the screen, through a connection of the test's own: which
// windows are there and mapped, where, what the screen shows, and key presses typed
// as a keyboard would (XTest), to whichever window has the focus.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace QEL::test {

class XServerView {
public:
    struct WindowState {
        unsigned long id = 0;
        bool viewable = false;
        int x = 0, y = 0;  // on the root window
        int width = 0, height = 0;
    };

    // Opens $DISPLAY; fails the test when there is none.
    XServerView();
    ~XServerView();
    XServerView(const XServerView&) = delete;
    XServerView& operator=(const XServerView&) = delete;

    int screenWidth() const;
    int screenHeight() const;
    // Whether a window manager manages the screen.
    bool managed() const;

    // The window's state; nothing once it is destroyed.
    std::optional<WindowState> window(unsigned long id) const;
    // Whether a viewable window with this title is anywhere in the tree.
    bool viewableWindowTitled(const std::string& title) const;
    // Where the first viewable window with this title is; nothing when none is shown.
    std::optional<WindowState> viewableWindowState(const std::string& title) const;

    // The screen's pixels in the rectangle, as 0x00RRGGBB, row by row.
    std::vector<uint32_t> readScreen(int x, int y, int width, int height) const;

    // Presses and releases the key (an X keysym such as XK_Return), with the modifier
    // keysym held around it when one is given.
    void typeKey(unsigned long keysym, unsigned long modifier = 0) const;

    // Presses (down) or releases the key, as a key held for a while.
    void setKey(unsigned long keysym, bool down) const;

    // Gives the window the keyboard focus.
    void focus(unsigned long id) const;
    // The window that has the keyboard focus; 0 when none has, 1 when it follows the pointer.
    unsigned long focusedWindow() const;

    // Makes a small window of the test's own, maps it and gives it the keyboard focus.
    unsigned long takeFocus();
    void dropFocusWindow();

private:
    Display* display = nullptr;
    unsigned long focusWindow = 0;
};

}  // namespace QEL::test
