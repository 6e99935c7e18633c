/*
 * Keeps a table of render modules by name and moves through a fixed order: register, load, then
 * create the device that the rest of the graphics code fetches as the current one.
 */
#include "graphics/RenderSystem.h"

#include "core/Exception.h"

namespace QEL {

namespace {
const char* const Module = "QEL Graphics (RenderSystem)";
}

RenderSystem& RenderSystem::instance()
{
    static RenderSystem system;
    return system;
}

void RenderSystem::registerModule(const std::string& name, RenderModule module)
{
    modules[name] = std::move(module);
}

void RenderSystem::loadModule(const std::string& name)
{
    auto found = modules.find(name);
    if (found == modules.end())
        throw Exception(Module, "Render Module not found", "The render module does not exist.");
    // An empty function is tested first, since calling one would throw std::bad_function_call
    // instead of this exception.
    if (!found->second.isCompatible || !found->second.isCompatible())
        throw Exception(Module, "Incompatible Render Module",
                        "The render module is not compatible with this hardware.");
    // Map nodes do not move, so the pointer survives later registrations; registering the same
    // name again changes the module it points to.
    loaded = &found->second;
}

RenderDevice* RenderSystem::createDevice()
{
    if (loaded == nullptr || !loaded->createModuleDevice)
        throw Exception(Module, "No loaded module", "Trying to create a device while no render module was loaded.");
    device = loaded->createModuleDevice();
    return device;
}

void RenderSystem::reset()
{
    loaded = nullptr;
    device = nullptr;
}

}  // namespace QEL
