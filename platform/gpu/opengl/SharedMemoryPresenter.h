// Shows the back buffer in an X window through shared memory: the picture is read out
// into a pixmap the X server shares with this process, and the server repeats its pixels
// by a whole scale into the window. A renderer that draws on the CPU spends longer
// scaling the picture up in GL and swapping the whole window; with a GPU the swap is the
// cheaper way, so the device makes one of these only for a renderer that draws on the CPU.
#pragma once

#include "platform/gpu/opengl/PresentLayout.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

namespace QEL::gpu::gl {

// Whether the current GL context's renderer draws on the CPU, as the GLX renderer query
// reports it; false when it cannot be asked.
bool currentRendererDrawsOnCpu();

class SharedMemoryPresenter {
public:
    // Nothing when the window is not an X window or its X server cannot share pixmaps
    // with this process or compose pictures into the window.
    static std::unique_ptr<SharedMemoryPresenter> create(SDL_Window* window);
    // Virtual so that builds without X (the web build) can hold one, always null, without
    // linking this class.
    virtual ~SharedMemoryPresenter();
    SharedMemoryPresenter(const SharedMemoryPresenter&) = delete;
    SharedMemoryPresenter& operator=(const SharedMemoryPresenter&) = delete;

    // Shows the width x height picture of the framebuffer bound for reading (row 0 its
    // top) where `layout` puts it, which must be a whole scale, and the bars black.
    // False when the X server could not take it; the window then still shows the last
    // picture.
    bool present(uint32_t width, uint32_t height, const PresentLayout& layout, int32_t windowHeight);
    // Returns once the X server has taken every picture handed to it, so that the shared
    // image may be written again and another way of drawing into the window is not
    // overwritten by a picture still on its way.
    void waitUntilShown();

private:
    struct Connection;
    struct SharedPixmap;

    explicit SharedMemoryPresenter(std::unique_ptr<Connection> connection);
    SharedPixmap* pixmapOfSize(uint32_t width, uint32_t height);
    void scaleBy(uint32_t scale, SharedPixmap& pixmap);
    void fillBars(const std::vector<WindowArea>& bars, int32_t windowHeight);

    std::unique_ptr<Connection> connection;
    // The X server scales a picture out of it while the next frame is drawn; the next
    // present waits for that before it reads the next picture into it.
    std::unique_ptr<SharedPixmap> pixmap;
    // Handed to the X server and not yet waited for: only then is there anything to wait
    // for, so presenting through GL costs no round trip to the server.
    bool pictureOnItsWay = false;
};

}  // namespace QEL::gpu::gl
