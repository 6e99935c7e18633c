/*
 * Starts an Xvfb process, connects to it as an X client, and offers ways to find windows, send
 * keys and measure pixels. The constructor forks the server and waits for its display number
 * before opening the connection that the other calls share. Window searches look at direct
 * children of the root window and pass what they find to focus, which must run before pressKey for
 * the keys to reach that window. readScreen returns a plain byte buffer, and mean turns a
 * rectangle of it into one number for brightness and warmth.
 */
#include "tests/packaging/VirtualScreen.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace QEL::test {

namespace {

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Xvfb picks a free display number itself and writes it to the pipe once it accepts clients.
int startServer(int width, int height, std::string& name)
{
    // ready[1] is inherited by the child across fork and exec, which is why its number can be
    // passed to Xvfb as text.
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("no pipe for Xvfb");
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached when exec fails. _exit skips the parent's exit handlers and buffered output,
        // which the fork has copied, and closes the pipe so that the parent's read ends.
        _exit(127);
    }
    // With the parent's copy of the write end still open, read would never report end of file and
    // a server that died early would block the loop below.
    close(ready[1]);
    // The number and its line end may come in separate writes; the server stops if the
    // pipe closes in between.
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    // Empty means the pipe closed before a digit arrived, as when Xvfb isn't installed.
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    name = ":" + number;
    return pid;
}

}  // namespace

VirtualScreen::VirtualScreen(int width, int height) : width(width), height(height)
{
    serverPid = startServer(width, height, name_);
    display = XOpenDisplay(name_.c_str());
    if (!display) throw std::runtime_error("cannot open the display " + name_);
}

VirtualScreen::~VirtualScreen()
{
    // The connection closes before the server is killed, because Xlib treats a lost server as a
    // fatal error. waitpid then reaps the child so that no zombie remains.
    if (display) XCloseDisplay(display);
    kill(serverPid, SIGTERM);
    waitpid(serverPid, nullptr, 0);
}

Window VirtualScreen::findWindow(const std::string& title)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    // The first match ends the search; children come in stacking order, so that is the lowest
    // window with this title. Unmapped windows are passed over, since setting the focus to one is
    // an X error.
    for (unsigned i = 0; i < count && !found; ++i) {
        char* windowName = nullptr;
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            XFetchName(display, children[i], &windowName) && windowName && title == windowName)
            found = children[i];
        if (windowName) XFree(windowName);
    }
    if (children) XFree(children);
    return found;
}

void VirtualScreen::focus(Window window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    // The pointer moves to the window's centre too: a 640 by 480 window gets it at 320, 240.
    XWarpPointer(display, None, window, 0, 0, 0, 0, attributes.width / 2, attributes.height / 2);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

bool VirtualScreen::focusWindow(const std::string& title, double seconds)
{
    // The first look comes at once, but with seconds at 0 there is no look at all. The count
    // covers the pauses alone, so the real wait is somewhat longer.
    for (double waited = 0; waited < seconds; waited += 0.1) {
        if (const Window window = findWindow(title)) {
            focus(window);
            return true;
        }
        pause(0.1);
    }
    return false;
}

void VirtualScreen::focusLargestWindow()
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window largest = 0;
    long largestArea = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // The strict comparison keeps the lower window in the stack when two areas are equal.
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            long(attributes.width) * attributes.height > largestArea) {
            largest = children[i];
            largestArea = long(attributes.width) * attributes.height;
        }
    }
    if (children) XFree(children);
    if (largest) focus(largest);
}

void VirtualScreen::pressKey(unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    // The last argument is a delay in milliseconds, so the key stays down for about 20 ms before
    // its release.
    XTestFakeKeyEvent(display, code, False, 20);
    XSync(display, False);
}

std::vector<uint8_t> VirtualScreen::readScreen()
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, unsigned(width), unsigned(height), AllPlanes,
                              ZPixmap);
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Each cast keeps the low eight bits: 0xFF8000 becomes 255, 128, 0.
            rgb.insert(rgb.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
        }
    XDestroyImage(image);
    return rgb;
}

double VirtualScreen::mean(const std::vector<uint8_t>& rgb, float x0, float y0, float x1, float y1,
                           const int (&weights)[3]) const
{
    double sum = 0;
    int count = 0;
    // Ends are exclusive, so rectangles that share an edge share no pixels. On a width of 640,
    // 0.25 to 0.5 covers columns 160 to 319. Fractions must stay within 0 to 1, and rgb must come
    // from a screen of this size.
    for (int y = int(y0 * float(height)); y < int(y1 * float(height)); ++y)
        for (int x = int(x0 * float(width)); x < int(x1 * float(width)); ++x, ++count) {
            const uint8_t* pixel = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            sum += weights[0] * pixel[0] + weights[1] * pixel[1] + weights[2] * pixel[2];
        }
    return count > 0 ? sum / count : 0;
}

double VirtualScreen::brightness(const std::vector<uint8_t>& rgb, float x0, float y0, float x1, float y1) const
{
    // Equal weights give a range from 0 for black to 765 for white.
    return mean(rgb, x0, y0, x1, y1, {1, 1, 1});
}

double VirtualScreen::warmth(const std::vector<uint8_t>& rgb, float x0, float y0, float x1, float y1) const
{
    // Green is left out, and the result runs from -255 for pure blue to 255 for pure red.
    return mean(rgb, x0, y0, x1, y1, {1, 0, -1});
}

}  // namespace QEL::test
