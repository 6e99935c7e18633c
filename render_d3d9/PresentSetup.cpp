/*
 * Translates the engine's plain integers for colour, depth and full screen into the parameters a
 * device is created with. presentParameters looks the depth format up in a table through
 * depthBufferOf and fills in the rest from the request or with fixed values. Nothing here asks the
 * adapter whether it supports the result.
 */
#include "render_d3d9/PresentSetup.h"

#include <iterator>

namespace QEL::d3d9 {

namespace {

struct DepthBuffer {
    bool enabled;
    gpu::Format format;
};

// Indexed by the engine's depth format (DepthFormat).
constexpr DepthBuffer DepthBuffers[] = {
    {false, gpu::Format::Unknown}, {true, gpu::Format::D16}, {true, gpu::Format::D24X8},
    {true, gpu::Format::D24S8},    {true, gpu::Format::D32},
};

DepthBuffer depthBufferOf(int depthFormat)
{
    // Format 3 gives an enabled D24S8 buffer and 0 gives none. A value outside the table, such as
    // -1 or 5, still asks for a depth buffer, but with an unknown format.
    if (depthFormat < 0 || depthFormat >= static_cast<int>(std::size(DepthBuffers)))
        return {true, gpu::Format::Unknown};
    return DepthBuffers[depthFormat];
}

}  // namespace

gpu::Format backBufferFormat(int colour32)
{
    return colour32 != 0 ? gpu::Format::X8R8G8B8 : gpu::Format::R5G6B5;
}

gpu::PresentParameters presentParameters(const PresentRequest& request)
{
    const DepthBuffer depth = depthBufferOf(request.depthFormat);
    gpu::PresentParameters parameters;
    parameters.backBufferWidth = static_cast<uint32_t>(request.width);
    parameters.backBufferHeight = static_cast<uint32_t>(request.height);
    parameters.backBufferFormat = backBufferFormat(request.colour32);
    parameters.backBufferCount = 1;
    parameters.multiSampleType = request.multiSample;
    parameters.multiSampleQuality = 0;
    parameters.swapEffect = gpu::SwapEffect::Discard;
    parameters.deviceWindow = request.window;
    parameters.windowed = request.fullscreen == 0;
    parameters.enableAutoDepthStencil = depth.enabled;
    parameters.autoDepthStencilFormat = depth.format;
    parameters.flags = 0;
    // A window shares the desktop's refresh rate, so Direct3D 9 expects zero here when windowed.
    parameters.fullScreenRefreshRateInHz = request.fullscreen != 0 ? static_cast<uint32_t>(request.refreshRate) : 0;
    parameters.presentationInterval = gpu::presentInterval::Immediate;
    return parameters;
}

}  // namespace QEL::d3d9
