#include "platform/gpu/opengl/SharedMemoryPresenter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

namespace QEL::gpu::gl {

namespace {

constexpr uint32_t Opaque = 0xFF000000u;

// X reports a refused attachment as an error event, which Xlib's default handler would
// end the process for; while attaching, errors are only noted.
bool attachmentRefused = false;

int noteRefusal(Display*, XErrorEvent*)
{
    attachmentRefused = true;
    return 0;
}

bool attach(Display* display, XShmSegmentInfo& segment)
{
    XSync(display, False);
    attachmentRefused = false;
    const auto previous = XSetErrorHandler(noteRefusal);
    const bool sent = XShmAttach(display, &segment);
    XSync(display, False);
    XSetErrorHandler(previous);
    return sent && !attachmentRefused;
}

// The GL swap writes the same pixel values into a window of a direct-colour visual, so
// that is no reason to refuse one.
bool showsEightBitsPerChannel(const Visual& visual)
{
    return (visual.c_class == TrueColor || visual.c_class == DirectColor) && visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 &&
           visual.blue_mask == 0xFF;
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
        if (gc) XFreeGC(display, gc);
        XCloseDisplay(display);
    }

    Display* display = nullptr;
    // The window owner's connection: a GL swap sends what the owner asked of the window
    // (mapping, title, size) along with each picture, and so does this presenter.
    Display* ownerDisplay = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
};

struct SharedMemoryPresenter::SharedImage {
    explicit SharedImage(Display* display) : display(display) {}
    ~SharedImage()
    {
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);
        }
        if (image) XDestroyImage(image);
        if (segment.shmaddr) shmdt(segment.shmaddr);
    }

    // False when the X server cannot share the memory.
    bool make(Visual* visual, int depth, int32_t width, int32_t height)
    {
        image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment,
                                static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image || image->bits_per_pixel != 32 || image->byte_order != LSBFirst) return false;
        segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height,
                               IPC_CREAT | 0600);
        if (segment.shmid < 0) return false;
        void* memory = shmat(segment.shmid, nullptr, 0);
        if (memory != reinterpret_cast<void*>(-1)) segment.shmaddr = image->data = static_cast<char*>(memory);
        segment.readOnly = False;
        attached = segment.shmaddr && attach(display, segment);
        // The segment goes away once both this process and the X server have let go of it.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        return attached;
    }

    Display* display;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    bool attached = false;
};

std::unique_ptr<SharedMemoryPresenter> SharedMemoryPresenter::create(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = XOpenDisplay(DisplayString(info.info.x11.display));
    if (!display) return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->display = display;
    connection->ownerDisplay = info.info.x11.display;
    connection->window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, connection->window, &attributes) ||
        !showsEightBitsPerChannel(*attributes.visual))
        return nullptr;
    connection->visual = attributes.visual;
    connection->depth = attributes.depth;
    connection->gc = XCreateGC(display, connection->window, 0, nullptr);
    return std::unique_ptr<SharedMemoryPresenter>(new SharedMemoryPresenter(std::move(connection)));
}

SharedMemoryPresenter::SharedMemoryPresenter(std::unique_ptr<Connection> connection)
    : connection(std::move(connection))
{
}

// The image detaches and waits for the X server before the connection closes.
SharedMemoryPresenter::~SharedMemoryPresenter() = default;

bool SharedMemoryPresenter::present(uint32_t width, uint32_t height, const PresentLayout& layout,
                                    int32_t windowHeight)
{
    const WindowArea& to = layout.picture;
    XFlush(connection->ownerDisplay);
    waitUntilShown();
    SharedImage* shown = imageOfSize(to.width, to.height);
    if (!shown) return false;
    readScaled(width, height, static_cast<uint32_t>(to.width) / width, *shown);
    fillBars(layout.bars, windowHeight);
    // X counts rows from the window's top, the layout from its bottom.
    XShmPutImage(connection->display, connection->window, connection->gc, shown->image, 0, 0, to.x,
                 windowHeight - to.y - to.height, static_cast<unsigned>(to.width), static_cast<unsigned>(to.height),
                 False);
    XFlush(connection->display);
    pictureOnItsWay = true;
    return true;
}

void SharedMemoryPresenter::waitUntilShown()
{
    if (!pictureOnItsWay) return;
    XSync(connection->display, False);
    pictureOnItsWay = false;
}

SharedMemoryPresenter::SharedImage* SharedMemoryPresenter::imageOfSize(int32_t width, int32_t height)
{
    if (image && image->image->width == width && image->image->height == height) return image.get();
    image = std::make_unique<SharedImage>(connection->display);
    if (!image->make(connection->visual, connection->depth, width, height)) image.reset();
    return image.get();
}

// Each picture pixel becomes a scale x scale square; a row is widened once and copied
// down for the rest of its square.
void SharedMemoryPresenter::readScaled(uint32_t width, uint32_t height, uint32_t scale, SharedImage& image)
{
    picture.resize(static_cast<size_t>(width) * height);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, picture.data());
    const size_t stride = static_cast<size_t>(image.image->bytes_per_line) / sizeof(uint32_t);
    auto* rows = reinterpret_cast<uint32_t*>(image.image->data);
    const size_t scaledWidth = static_cast<size_t>(width) * scale;
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t* row = rows + static_cast<size_t>(y) * scale * stride;
        const uint32_t* source = picture.data() + static_cast<size_t>(y) * width;
        for (uint32_t x = 0; x < width; ++x)
            std::fill_n(row + static_cast<size_t>(x) * scale, scale, source[x] | Opaque);
        for (uint32_t copy = 1; copy < scale; ++copy)
            std::memcpy(row + copy * stride, row, scaledWidth * sizeof(uint32_t));
    }
}

void SharedMemoryPresenter::fillBars(const std::vector<WindowArea>& bars, int32_t windowHeight)
{
    // Bits above the window's depth are dropped, so this is black in 24- and 32-bit visuals.
    XSetForeground(connection->display, connection->gc, Opaque);
    for (const WindowArea& bar : bars)
        XFillRectangle(connection->display, connection->window, connection->gc, bar.x,
                       windowHeight - bar.y - bar.height, static_cast<unsigned>(bar.width),
                       static_cast<unsigned>(bar.height));
}

}  // namespace QEL::gpu::gl
