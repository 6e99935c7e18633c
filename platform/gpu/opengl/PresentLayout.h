// Where the back buffer's picture goes in the window when it is presented: scaled to fit
// with its aspect kept and centred, the rest of the window left as black bars.
#pragma once

#include <cstdint>
#include <vector>

namespace QEL::gpu::gl {

// x, y from the window's bottom-left corner, as GL counts them.
struct WindowArea {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowArea&) const = default;
};

struct PresentLayout {
    WindowArea picture;
    // A whole number of window pixels per picture pixel: each is repeated as it is,
    // rather than blurred by filtering.
    bool wholeScale = false;
    // What the picture does not cover: only these are cleared.
    std::vector<WindowArea> bars;
};

PresentLayout presentLayout(int32_t windowWidth, int32_t windowHeight, uint32_t pictureWidth, uint32_t pictureHeight);

}  // namespace QEL::gpu::gl
