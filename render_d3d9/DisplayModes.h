#pragma once

#include <vector>

#include "graphics/RenderDevice.h"
#include "platform/gpu/Adapter.h"

namespace QEL::d3d9 {

// The adapter's modes of one back-buffer format, one entry per run of consecutive modes of
// the same size, with the refresh rate of the run's last mode. Sizes with a zero side are
// left out.
std::vector<DisplayMode> enumerateDisplayModes(gpu::Adapter& adapter, gpu::Format format);

// The refresh rate of the first mode of that size; 0 (the device chooses) when there is none.
int refreshRateOf(const std::vector<DisplayMode>& modes, int width, int height);

}  // namespace QEL::d3d9
