/*
 * Answers the options dialog's questions by passing each one to the render device or the sound
 * system, and copies the device's own structs into the interface's.
 */
#include "game/options/SystemOptionsHardware.h"

#include "graphics/RenderDevice.h"
#include "sound/SoundSystem.h"

namespace QEL {

namespace {

constexpr int Colour32 = 1;  // the dialog offers 32-bit modes only

}  // namespace

std::vector<OptionsHardware::DisplayMode> SystemOptionsHardware::displayModes() const
{
    // Stays empty when the device counts no 32-bit modes.
    std::vector<DisplayMode> modes;
    const int count = device.getDisplayModeCount(Colour32);
    for (int index = 0; index < count; ++index) {
        // The QEL:: is needed: inside this class the plain name means the nested
        // OptionsHardware::DisplayMode, a different type. The same holds for ShaderVersions below.
        const QEL::DisplayMode mode = device.getDisplayMode(Colour32, index);
        modes.push_back({mode.width, mode.height, mode.refreshRate});
    }
    return modes;
}

OptionsHardware::ShaderVersions SystemOptionsHardware::shaderVersions() const
{
    const QEL::ShaderVersions versions = device.getShaderVersions();
    return {versions.vertex, versions.pixel};
}

bool SystemOptionsHardware::drawsOnCpu() const
{
    return !device.rasterizesInHardware();
}

std::vector<std::string> SystemOptionsHardware::soundDrivers() const
{
    return sound.listDrivers();
}

bool SystemOptionsHardware::hasHardwareSupport(const std::string& driver) const
{
    return sound.hasHardwareSupport(driver);
}

}  // namespace QEL
