// Shows the back buffer in an X window through shared memory, scaled by whole pixels on
// the CPU. A renderer that draws on the CPU spends longer scaling the picture up in GL
// and swapping the whole window than copying the picture out, repeating its pixels and
// handing them to the X server; with a GPU the swap is the cheaper way, so the device
// makes one of these only for a renderer that draws on the CPU.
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
    // Nothing when the window is not an X window or its X server cannot share memory
    // with this process or show 32-bit pixels in the window's visual.
    static std::unique_ptr<SharedMemoryPresenter> create(SDL_Window* window);
    ~SharedMemoryPresenter();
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
    struct SharedImage;

    explicit SharedMemoryPresenter(std::unique_ptr<Connection> connection);
    SharedImage* imageOfSize(int32_t width, int32_t height);
    void readScaled(uint32_t width, uint32_t height, uint32_t scale, SharedImage& image);
    void fillBars(const std::vector<WindowArea>& bars, int32_t windowHeight);

    std::unique_ptr<Connection> connection;
    // The X server copies a picture out of it while the next frame is drawn; the next
    // present waits for that copy before it writes the image again.
    std::unique_ptr<SharedImage> image;
    // Handed to the X server and not yet waited for: only then is there anything to wait
    // for, so presenting through GL costs no round trip to the server.
    bool pictureOnItsWay = false;
    std::vector<uint32_t> picture;
};

}  // namespace QEL::gpu::gl
