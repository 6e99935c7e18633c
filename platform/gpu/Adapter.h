// The display adapter: its modes and capabilities, and the factory of devices.
#pragma once

#include "platform/gpu/Caps.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/PresentParameters.h"
#include "platform/gpu/ShaderModel.h"

#include <cstdint>
#include <memory>

namespace QEL::gpu {

namespace createFlags {
inline constexpr uint32_t PureDevice = 0x10;
inline constexpr uint32_t SoftwareVertexProcessing = 0x20;
inline constexpr uint32_t HardwareVertexProcessing = 0x40;
inline constexpr uint32_t MixedVertexProcessing = 0x80;
}  // namespace createFlags

class Adapter {
public:
    virtual ~Adapter() = default;

    // Display modes of a back-buffer format, ordered by width, height, then refresh rate;
    // modes of one size with several refresh rates are adjacent.
    virtual uint32_t getAdapterModeCount(Format format) = 0;
    virtual Result enumAdapterModes(Format format, uint32_t index, DisplayMode& mode) = 0;
    virtual Result getDeviceCaps(DeviceType type, Caps& caps) = 0;
    // `quality`, when given, receives the number of quality levels of that type.
    virtual Result checkDeviceMultiSampleType(DeviceType type, Format surfaceFormat, bool windowed,
                                              MultisampleType multiSample, uint32_t* quality) = 0;
    // `window` is the native window (an SDL_Window* made with SDL_WINDOW_OPENGL); it takes
    // the place of the parameters' deviceWindow when that is null.
    virtual Result createDevice(DeviceType type, void* window, uint32_t behaviorFlags, PresentParameters& parameters,
                                std::unique_ptr<Device>& out) = 0;
};

// The OpenGL adapter of the default display, reporting the given shader model; null when
// there is no display or no OpenGL 3.3 core.
std::unique_ptr<Adapter> createOpenGLAdapter(ShaderModel reported = ShaderModel::Three);

}  // namespace QEL::gpu
