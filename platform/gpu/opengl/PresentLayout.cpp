/*
 * Fits the picture into the window at the largest scale that keeps its aspect, centres it, and
 * describes what remains as up to four bars that do not overlap.
 */
#include "platform/gpu/opengl/PresentLayout.h"

#include <algorithm>
#include <cmath>

namespace QEL::gpu::gl {

PresentLayout presentLayout(int32_t windowWidth, int32_t windowHeight, uint32_t pictureWidth, uint32_t pictureHeight)
{
    PresentLayout layout;
    // A 640x480 picture in a 1280x1024 window: min(2, 2.13) = 2, so it is shown at 1280x960, 32
    // rows up, with a 32-row bar below and another above.
    const double scale =
        std::min(static_cast<double>(windowWidth) / pictureWidth, static_cast<double>(windowHeight) / pictureHeight);
    const auto shownWidth = static_cast<int32_t>(pictureWidth * scale);
    const auto shownHeight = static_cast<int32_t>(pictureHeight * scale);
    // Halving rounds down, so an odd leftover pixel goes to the right or upper bar.
    layout.picture = {(windowWidth - shownWidth) / 2, (windowHeight - shownHeight) / 2, shownWidth, shownHeight};
    layout.wholeScale = scale >= 1 && scale == std::floor(scale);
    const WindowArea& p = layout.picture;
    const WindowArea candidates[] = {
        {0, 0, windowWidth, p.y},                                         // below
        {0, p.y + p.height, windowWidth, windowHeight - p.y - p.height},  // above
        {0, p.y, p.x, p.height},                                          // left
        {p.x + p.width, p.y, windowWidth - p.x - p.width, p.height},      // right
    };
    for (const WindowArea& bar : candidates)
        if (bar.width > 0 && bar.height > 0)
            layout.bars.push_back(bar);
    return layout;
}

}  // namespace QEL::gpu::gl
