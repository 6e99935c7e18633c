#pragma once

#include "platform/gpu/PresentParameters.h"

namespace QEL::d3d9 {

// What the device's create asks for, before the adapter is consulted.
struct PresentRequest {
    int width = 0;
    int height = 0;
    int colour32 = 1;
    int depthFormat = 0;
    int fullscreen = 0;
    gpu::MultisampleType multiSample = gpu::MultisampleType::None;  // already checked
    int refreshRate = 0;                                            // used when fullscreen
    void* window = nullptr;
};

// X8R8G8B8 for colour32, else R5G6B5.
gpu::Format backBufferFormat(int colour32);

// One back buffer, discarded after present, shown at once without waiting for the display.
gpu::PresentParameters presentParameters(const PresentRequest& request);

}  // namespace QEL::d3d9
