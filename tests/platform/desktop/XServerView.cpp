/*
 * Watches and drives an X server over one connection, held from constructor to destructor. Xlib
 * queues requests, so the methods that press keys or change focus and windows end with XSync, and
 * the window and pixel queries begin with one. Looking up windows that may vanish meanwhile
 * happens under ErrorsIgnored. The window made by takeFocus belongs to the object until
 * dropFocusWindow, another takeFocus or the destructor destroys it.
 */
#include "tests/platform/desktop/XServerView.h"

// Before Xlib, whose macros (None, Bool, ...) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <functional>

namespace QEL::test {

namespace {

// A window destroyed meanwhile answers with BadWindow; that is an answer, not a failure.
int ignoreErrors(Display*, XErrorEvent*)
{
    // Xlib ignores the value; what matters is returning at all, since the default handler ends the
    // program.
    return 0;
}

// Swaps Xlib's error handler for the length of a scope. The handler is shared by the whole
// process, so it also covers other connections during that time.
class ErrorsIgnored {
public:
    explicit ErrorsIgnored(Display* display) : display(display), previous(XSetErrorHandler(ignoreErrors)) {}
    ~ErrorsIgnored()
    {
        // Errors arrive later than the requests that cause them. Waiting here brings them in while
        // they are still ignored; otherwise they would reach the previous handler.
        XSync(display, False);
        XSetErrorHandler(previous);
    }

private:
    Display* display;
    int (*previous)(Display*, XErrorEvent*);
};

// Visits each window before its children, and never the root itself. A window that vanished before
// its query is passed over together with its children.
void forEachWindow(Display* display, Window root, const std::function<void(Window)>& visit)
{
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        visit(children[i]);
        forEachWindow(display, children[i], visit);
    }
    if (children)
        XFree(children);
}

}  // namespace

XServerView::XServerView() : display(XOpenDisplay(nullptr))
{
    if (!display)
        ADD_FAILURE() << "no X display";
}

XServerView::~XServerView()
{
    // Has to come before the connection closes, as it still sends requests over it.
    dropFocusWindow();
    if (display)
        XCloseDisplay(display);
}

int XServerView::screenWidth() const
{
    return DisplayWidth(display, DefaultScreen(display));
}
int XServerView::screenHeight() const
{
    return DisplayHeight(display, DefaultScreen(display));
}

bool XServerView::managed() const
{
    // True asks for the atom only if it already exists. When no program has ever named it, no
    // window manager can have set the property.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type, &format, &items,
                       &after, &data);
    if (data)
        XFree(data);
    return items == 1;
}

std::optional<XServerView::WindowState> XServerView::window(unsigned long id) const
{
    // Done before errors are ignored, so that those of earlier requests still reach the usual
    // handler.
    XSync(display, False);
    const ErrorsIgnored errors(display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, id, &attributes))
        return std::nullopt;
    WindowState state;
    state.id = id;
    // Viewable means that the window and all its ancestors are mapped; a mapped window inside an
    // unmapped one does not count.
    state.viewable = attributes.map_state == IsViewable;
    state.width = attributes.width;
    state.height = attributes.height;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's origin is translated to the root.
    XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &state.x, &state.y, &child);
    return state;
}

bool XServerView::viewableWindowTitled(const std::string& title) const
{
    return viewableWindowState(title).has_value();
}

std::optional<XServerView::WindowState> XServerView::viewableWindowState(const std::string& title) const
{
    XSync(display, False);
    // Titles are gathered first and states asked for afterwards. A window destroyed in between
    // yields no state and is skipped.
    std::vector<Window> titled;
    {
        const ErrorsIgnored errors(display);
        forEachWindow(display, DefaultRootWindow(display), [&](Window window) {
            char* name = nullptr;
            if (XFetchName(display, window, &name) && name) {
                if (title == name)
                    titled.push_back(window);
                XFree(name);
            }
        });
    }
    for (const Window window : titled)
        if (const auto state = this->window(window); state && state->viewable)
            return state;
    return std::nullopt;
}

std::vector<uint32_t> XServerView::readScreen(int x, int y, int width, int height) const
{
    XSync(display, False);
    // The rectangle must lie within the screen; otherwise the server answers with BadMatch, and
    // errors are not ignored here.
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    std::vector<uint32_t> pixels;
    if (!image) {
        ADD_FAILURE() << "the screen could not be read";
        return pixels;
    }
    pixels.reserve(static_cast<size_t>(width) * height);
    // The mask clears whatever stands above the 24 colour bits: 0xFF102030 becomes 0x102030.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
}

void XServerView::typeKey(unsigned long keysym, unsigned long modifier) const
{
    const KeyCode key = XKeysymToKeycode(display, keysym);
    // A modifier with no key on the current keyboard gives 0 and is left out, so the key is then
    // typed alone.
    const KeyCode held = modifier ? XKeysymToKeycode(display, modifier) : 0;
    if (held)
        XTestFakeKeyEvent(display, held, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    if (held)
        XTestFakeKeyEvent(display, held, False, CurrentTime);
    XSync(display, False);
}

void XServerView::setKey(unsigned long keysym, bool down) const
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
    XSync(display, False);
}

void XServerView::focus(unsigned long id) const
{
    // The server refuses the focus to a window that is not viewable, so the window has to be
    // mapped first.
    XSetInputFocus(display, id, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

unsigned long XServerView::focusedWindow() const
{
    Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focused, &revertTo);
    return focused;
}

unsigned long XServerView::takeFocus()
{
    dropFocusWindow();
    const Window root = DefaultRootWindow(display);
    focusWindow = XCreateSimpleWindow(display, root, 0, 0, 64, 64, 0, 0, 0);
    XStoreName(display, focusWindow, "focus thief");
    // Must be selected before mapping, or the MapNotify awaited below would never be sent to this
    // connection.
    XSelectInput(display, focusWindow, StructureNotifyMask);
    XMapRaised(display, focusWindow);
    // Blocks until the window is mapped, dropping other structure events on the way; only then may
    // it take the focus.
    for (XEvent event; XWindowEvent(display, focusWindow, StructureNotifyMask, &event), event.type != MapNotify;) {}
    // When this window is destroyed, the focus goes over to following the pointer.
    XSetInputFocus(display, focusWindow, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    return focusWindow;
}

void XServerView::dropFocusWindow()
{
    if (!focusWindow)
        return;
    XDestroyWindow(display, focusWindow);
    XSync(display, False);
    // Zero marks that no window is held, which makes a second call harmless.
    focusWindow = 0;
}

}  // namespace QEL::test
