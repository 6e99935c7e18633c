#pragma once

#include "game/options/OptionsHardware.h"

namespace QEL {

class RenderDevice;
class SoundSystem;

// What the options dialog asks, answered by the render device and the sound system
// themselves; both are only queried.
class SystemOptionsHardware : public OptionsHardware {
public:
    SystemOptionsHardware(RenderDevice& device, const SoundSystem& sound) : device(device), sound(sound) {}

    std::vector<DisplayMode> displayModes() const override;
    ShaderVersions shaderVersions() const override;
    bool drawsOnCpu() const override;
    std::vector<std::string> soundDrivers() const override;
    bool hasHardwareSupport(const std::string& driver) const override;

private:
    RenderDevice& device;
    const SoundSystem& sound;
};

}  // namespace QEL
