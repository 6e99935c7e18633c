#pragma once

namespace QEL {

// The back-buffer size of the current device, in pixels. The render module stores it when
// its device is created; screen-space layout (overlay text) reads it to keep glyphs square.
struct BackBufferSize {
    float width = 640;
    float height = 480;
};

BackBufferSize& backBufferSize();

}  // namespace QEL
