#pragma once
// What the options dialog asks of the render device and the sound system. The entry point
// passes an adapter over the real RenderDevice and SoundSystem; tests pass fakes.

#include <string>
#include <vector>

namespace QEL {

class OptionsHardware {
public:
    struct DisplayMode {
        int width;
        int height;
        int refreshRate;
    };

    // Each is major × 10 + minor, e.g. 20 for version 2.0.
    struct ShaderVersions {
        int vertex;
        int pixel;
    };

    virtual ~OptionsHardware() = default;

    // The device's 32-bit colour display modes, in the device's order.
    virtual std::vector<DisplayMode> displayModes() const = 0;
    virtual ShaderVersions shaderVersions() const = 0;
    // True for a renderer that draws on the CPU: per-pixel lighting is then too slow to
    // offer first.
    virtual bool drawsOnCpu() const = 0;
    // The sound output drivers' names, in driver order.
    virtual std::vector<std::string> soundDrivers() const = 0;
    // Whether the named driver has hardware 3-D sound with reverb; throws for an unknown name.
    virtual bool hasHardwareSupport(const std::string& driver) const = 0;
};

}  // namespace QEL
