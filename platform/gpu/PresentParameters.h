// How a device presents: back-buffer size and format, depth buffer, window and timing.
#pragma once

#include "platform/gpu/Formats.h"

#include <cstdint>

namespace QEL::gpu {

enum class SwapEffect : uint32_t { Discard = 1, Flip = 2, Copy = 3 };

namespace presentInterval {
inline constexpr uint32_t Default = 0;
inline constexpr uint32_t One = 1;
inline constexpr uint32_t Immediate = 0x80000000;
}  // namespace presentInterval

struct PresentParameters {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    Format backBufferFormat = Format::Unknown;
    uint32_t backBufferCount = 0;
    MultisampleType multiSampleType = MultisampleType::None;
    uint32_t multiSampleQuality = 0;
    SwapEffect swapEffect = SwapEffect::Discard;
    // The native window the device presents to: an SDL_Window* made with SDL_WINDOW_OPENGL.
    void* deviceWindow = nullptr;
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = Format::Unknown;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRateInHz = 0;
    uint32_t presentationInterval = presentInterval::Default;
};

}  // namespace QEL::gpu
