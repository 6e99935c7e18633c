#include "render_d3d9/Module.h"

#include "graphics/RenderSystem.h"
#include "render_d3d9/Device.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::d3d9 {

ModuleState& module()
{
    // Never destroyed: the device and its window must outlive every static that might
    // still release module objects while the process ends.
    static ModuleState* state = new ModuleState;
    return *state;
}

bool isCompatible()
{
    ModuleState& state = module();
    if (!state.direct3D && state.platform.openAdapter)
        state.direct3D = state.platform.openAdapter();
    return state.direct3D != nullptr;
}

RenderDevice* createModuleDevice()
{
    ModuleState& state = module();
    if (!state.theDevice)
        state.theDevice = std::make_unique<Device>();
    return state.theDevice.get();
}

void setPlatform(Platform platform)
{
    module().platform = std::move(platform);
}

void resetModule()
{
    ModuleState& state = module();
    if (state.theDevice)
        state.theDevice->destroy();
    Platform platform = std::move(state.platform);
    state = ModuleState{};
    state.platform = std::move(platform);
}

}  // namespace QEL::d3d9
