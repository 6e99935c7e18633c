#include "platform/gpu/opengl/SharedMemoryPresenter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace QEL::gpu::gl {

namespace {

// X reports a refused request as an error event, which Xlib's default handler would end
// the process for; while sharing memory is set up, errors are only noted.
bool requestRefused = false;

int noteRefusal(Display*, XErrorEvent*)
{
    requestRefused = true;
    return 0;
}

// Sends what `request` asks and waits for the X server's answer; false when it refused.
template <typename Request>
bool acceptedByServer(Display* display, Request request)
{
    XSync(display, False);
    requestRefused = false;
    const auto previous = XSetErrorHandler(noteRefusal);
    const bool sent = request();
    XSync(display, False);
    XSetErrorHandler(previous);
    return sent && !requestRefused;
}

bool sharesPixmaps(Display* display)
{
    int major = 0, minor = 0;
    Bool pixmaps = False;
    return XShmQueryVersion(display, &major, &minor, &pixmaps) && pixmaps && XShmPixmapFormat(display) == ZPixmap;
}

// 32-bit pixels of 8-bit blue, green, red in memory order: what glReadPixels gives for
// GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV. The byte above them is not read, so the
// window shows the picture opaque whatever alpha the back buffer holds.
XRenderPictFormat* pictureFormat(Display* display)
{
    XRenderPictFormat* format = XRenderFindStandardFormat(display, PictStandardRGB24);
    return format && ImageByteOrder(display) == LSBFirst ? format : nullptr;
}

}  // namespace

bool currentRendererDrawsOnCpu()
{
    Display* display = glXGetCurrentDisplay();
    if (!display || !epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_query_renderer"))
        return false;
    unsigned int accelerated = 1;
    return glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_ACCELERATED_MESA, &accelerated) && accelerated == 0;
}

// A connection of its own, so that waiting for the X server to take a picture waits for
// nothing the window's owner sent.
struct SharedMemoryPresenter::Connection {
    ~Connection()
    {
        if (windowPicture)
            XRenderFreePicture(display, windowPicture);
        if (gc)
            XFreeGC(display, gc);
        XCloseDisplay(display);
    }

    Display* display = nullptr;
    // The window owner's connection: a GL swap sends what the owner asked of the window
    // (mapping, title, size) along with each picture, and so does this presenter.
    Display* ownerDisplay = nullptr;
    Window window = 0;
    Picture windowPicture = 0;
    XRenderPictFormat* format = nullptr;
    GC gc = nullptr;
};

// The picture's pixels in memory shared with the X server, which reads them from there
// as a pixmap when it scales them into the window.
struct SharedMemoryPresenter::SharedPixmap {
    SharedPixmap(Display* display, uint32_t width, uint32_t height) : display(display), width(width), height(height) {}
    ~SharedPixmap()
    {
        if (picture)
            XRenderFreePicture(display, picture);
        if (pixmap)
            XFreePixmap(display, pixmap);
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);
        }
        if (segment.shmaddr)
            shmdt(segment.shmaddr);
    }

    // False when the X server cannot share the memory.
    bool make(Window window, XRenderPictFormat* format)
    {
        segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(width) * height * sizeof(uint32_t), IPC_CREAT | 0600);
        if (segment.shmid < 0)
            return false;
        void* memory = shmat(segment.shmid, nullptr, 0);
        if (memory != reinterpret_cast<void*>(-1))
            segment.shmaddr = static_cast<char*>(memory);
        segment.readOnly = False;
        attached = segment.shmaddr && acceptedByServer(display, [&] { return XShmAttach(display, &segment) != 0; });
        // The segment goes away once both this process and the X server have let go of it.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!attached)
            return false;
        if (acceptedByServer(display, [&] {
                pixmap = XShmCreatePixmap(display, window, segment.shmaddr, &segment, width, height,
                                          static_cast<unsigned>(format->depth));
                picture = XRenderCreatePicture(display, pixmap, format, 0, nullptr);
                return pixmap && picture;
            }))
            return true;
        // Whichever of the two the server did make goes; freeing the other is only noted.
        acceptedByServer(display, [&] {
            XRenderFreePicture(display, picture);
            XFreePixmap(display, pixmap);
            return true;
        });
        picture = pixmap = 0;
        return false;
    }

    uint32_t* pixels() const { return reinterpret_cast<uint32_t*>(segment.shmaddr); }

    Display* display;
    uint32_t width, height;
    uint32_t scale = 1;
    XShmSegmentInfo segment{};
    Pixmap pixmap = 0;
    Picture picture = 0;
    bool attached = false;
};

std::unique_ptr<SharedMemoryPresenter> SharedMemoryPresenter::create(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    Display* display = XOpenDisplay(DisplayString(info.info.x11.display));
    if (!display)
        return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->display = display;
    connection->ownerDisplay = info.info.x11.display;
    connection->window = info.info.x11.window;
    int eventBase = 0, errorBase = 0;
    XWindowAttributes attributes;
    if (!XShmQueryExtension(display) || !sharesPixmaps(display) ||
        !XRenderQueryExtension(display, &eventBase, &errorBase) ||
        !XGetWindowAttributes(display, connection->window, &attributes))
        return nullptr;
    XRenderPictFormat* windowFormat = XRenderFindVisualFormat(display, attributes.visual);
    connection->format = pictureFormat(display);
    if (!windowFormat || !connection->format)
        return nullptr;
    connection->windowPicture = XRenderCreatePicture(display, connection->window, windowFormat, 0, nullptr);
    connection->gc = XCreateGC(display, connection->window, 0, nullptr);
    return std::unique_ptr<SharedMemoryPresenter>(new SharedMemoryPresenter(std::move(connection)));
}

SharedMemoryPresenter::SharedMemoryPresenter(std::unique_ptr<Connection> connection) : connection(std::move(connection))
{}

// The pixmap detaches and waits for the X server before the connection closes.
SharedMemoryPresenter::~SharedMemoryPresenter() = default;

bool SharedMemoryPresenter::present(uint32_t width, uint32_t height, const PresentLayout& layout, int32_t windowHeight)
{
    const WindowArea& to = layout.picture;
    XFlush(connection->ownerDisplay);
    waitUntilShown();
    SharedPixmap* shown = pixmapOfSize(width, height);
    if (!shown)
        return false;
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 shown->pixels());
    scaleBy(static_cast<uint32_t>(to.width) / width, *shown);
    fillBars(layout.bars, windowHeight);
    // X counts rows from the window's top, the layout from its bottom.
    XRenderComposite(connection->display, PictOpSrc, shown->picture, None, connection->windowPicture, 0, 0, 0, 0, to.x,
                     windowHeight - to.y - to.height, static_cast<unsigned>(to.width),
                     static_cast<unsigned>(to.height));
    XFlush(connection->display);
    pictureOnItsWay = true;
    return true;
}

void SharedMemoryPresenter::waitUntilShown()
{
    if (!pictureOnItsWay)
        return;
    XSync(connection->display, False);
    pictureOnItsWay = false;
}

SharedMemoryPresenter::SharedPixmap* SharedMemoryPresenter::pixmapOfSize(uint32_t width, uint32_t height)
{
    if (pixmap && pixmap->width == width && pixmap->height == height)
        return pixmap.get();
    pixmap = std::make_unique<SharedPixmap>(connection->display, width, height);
    if (!pixmap->make(connection->window, connection->format))
        pixmap.reset();
    return pixmap.get();
}

// Each window pixel takes the picture pixel it falls in, unfiltered: a picture pixel
// becomes a scale x scale square.
void SharedMemoryPresenter::scaleBy(uint32_t scale, SharedPixmap& shown)
{
    if (shown.scale == scale)
        return;
    const XFixed step = XDoubleToFixed(1.0 / scale);
    XTransform windowToPicture{{{step, 0, 0}, {0, step, 0}, {0, 0, XDoubleToFixed(1)}}};
    XRenderSetPictureTransform(connection->display, shown.picture, &windowToPicture);
    XRenderSetPictureFilter(connection->display, shown.picture, FilterNearest, nullptr, 0);
    shown.scale = scale;
}

void SharedMemoryPresenter::fillBars(const std::vector<WindowArea>& bars, int32_t windowHeight)
{
    // Bits above the window's depth are dropped, so this is black in 24- and 32-bit visuals.
    XSetForeground(connection->display, connection->gc, 0xFF000000u);
    for (const WindowArea& bar : bars)
        XFillRectangle(connection->display, connection->window, connection->gc, bar.x,
                       windowHeight - bar.y - bar.height, static_cast<unsigned>(bar.width),
                       static_cast<unsigned>(bar.height));
}

}  // namespace QEL::gpu::gl
