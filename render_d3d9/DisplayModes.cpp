/*
 * Turns an adapter's raw mode enumeration into a list with one entry per run of equal sizes, and
 * looks up refresh rates in such a list. Enumeration keeps one open run, hands it to closeRun when
 * the size changes, and closes the last one after the loop.
 */
#include "render_d3d9/DisplayModes.h"

#include <algorithm>

namespace QEL::d3d9 {

namespace {

bool sameSize(const DisplayMode& a, const DisplayMode& b)
{
    return a.width == b.width && a.height == b.height;
}

void closeRun(std::vector<DisplayMode>& modes, const DisplayMode& run)
{
    if (run.width != 0 && run.height != 0)
        modes.push_back(run);
}

}  // namespace

std::vector<DisplayMode> enumerateDisplayModes(gpu::Adapter& adapter, gpu::Format format)
{
    std::vector<DisplayMode> modes;
    DisplayMode run;
    const uint32_t count = adapter.getAdapterModeCount(format);
    for (uint32_t i = 0; i < count; ++i) {
        gpu::DisplayMode mode;
        if (gpu::failed(adapter.enumAdapterModes(format, i, mode)))
            continue;
        DisplayMode next{static_cast<int32_t>(mode.width), static_cast<int32_t>(mode.height),
                         static_cast<int32_t>(mode.refreshRate)};
        if (!sameSize(run, next))
            closeRun(modes, run);
        // Overwriting the run keeps the latest rate: 640x480 at 60, 640x480 at 75 and 800x600 at
        // 60 become 640x480 at 75 and 800x600 at 60.
        run = next;
    }
    // No further size follows to close the last run, so it would be lost without this call.
    closeRun(modes, run);
    return modes;
}

int refreshRateOf(const std::vector<DisplayMode>& modes, int width, int height)
{
    auto found = std::find_if(modes.begin(), modes.end(),
                              [&](const DisplayMode& mode) { return mode.width == width && mode.height == height; });
    return found != modes.end() ? found->refreshRate : 0;
}

}  // namespace QEL::d3d9
