#pragma once
// An X server of its own (Xvfb) for a program under test, so that what the program draws
// is the whole screen: keys are pressed through the XTest extension and the screen is read
// back as the player would see it.

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::test {

class VirtualScreen {
public:
    VirtualScreen(int width, int height);
    ~VirtualScreen();

    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    std::string name() const { return name_; }  // the DISPLAY value, ":N"

    // Gives the keyboard to the top-level window with the given title, once it is shown.
    bool focusWindow(const std::string& title, double seconds);
    // Gives the keyboard to the largest shown top-level window.
    void focusLargestWindow();
    void pressKey(unsigned long keysym);

    // r, g, b bytes of every pixel, row 0 at the top.
    std::vector<uint8_t> readScreen();
    // Mean of r + g + b over a rectangle given in fractions of the screen.
    double brightness(const std::vector<uint8_t>& rgb, float x0, float y0, float x1, float y1) const;
    // Mean of r - b over such a rectangle: large for amber and orange, near zero for greys.
    double warmth(const std::vector<uint8_t>& rgb, float x0, float y0, float x1, float y1) const;

private:
    int width, height;
    int serverPid = -1;
    std::string name_;
    Display* display = nullptr;

    Window findWindow(const std::string& title);
    // Mean of weights · (r, g, b) over a rectangle in fractions of the screen.
    double mean(const std::vector<uint8_t>& rgb, float x0, float y0, float x1, float y1, const int (&weights)[3]) const;
    void focus(Window window);
};

}  // namespace QEL::test
