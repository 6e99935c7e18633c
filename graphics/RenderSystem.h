// The graphics core: everything that draws, independent of the graphics API. It reaches
// the API only through the RenderDevice that a render module supplies; RenderSystem picks
// the module by name and keeps its device as the process-wide current device.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace QEL {

class RenderDevice;

// The two entry points of a render module.
struct RenderModule {
    // Whether the module can run on this machine.
    std::function<bool()> isCompatible;
    // The module's device; a module returns the same device on every call.
    std::function<RenderDevice*()> createModuleDevice;
};

class RenderSystem {
public:
    static RenderSystem& instance();

    // Makes a module known under an exact, case-sensitive name; a later registration
    // under the same name replaces the earlier one. The game's start-up registers "d3d9".
    void registerModule(const std::string& name, RenderModule module);

    // Throws "Render Module not found" for an unregistered name and "Incompatible Render
    // Module" when the module refuses this machine; a failure keeps the previous module.
    void loadModule(const std::string& name);

    // Asks the loaded module for its device, which becomes the current device.
    // Throws "No loaded module" before a successful loadModule.
    RenderDevice* createDevice();

    RenderDevice* currentDevice() const { return device; }

    // Test hook: forgets the loaded module and the current device (registrations stay).
    void reset();

private:
    RenderSystem() = default;

    std::map<std::string, RenderModule> modules;
    const RenderModule* loaded = nullptr;
    RenderDevice* device = nullptr;
};

// The device that RenderSystem::createDevice returned, or null before.
inline RenderDevice* currentDevice()
{
    return RenderSystem::instance().currentDevice();
}

}  // namespace QEL
