#include "graphics/RenderSystem.h"
#include "render_d3d9/Module.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::d3d9 {

void registerModule()
{
    if (!module().platform.openAdapter)
        setPlatform({gpu::createOpenGLAdapter, os::nativeWindow});
    RenderSystem::instance().registerModule("d3d9", {isCompatible, createModuleDevice});
}

}  // namespace QEL::d3d9
