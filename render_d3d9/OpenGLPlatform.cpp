/*
 * Registers the module's entry points with the RenderSystem, first installing the OpenGL backend
 * if no adapter factory is set, so an earlier setPlatform choice survives.
 */
#include "graphics/RenderSystem.h"
#include "render_d3d9/Module.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::d3d9 {

void registerModule(gpu::ShaderModel reported)
{
    module().reportedShaderModel = reported;
    if (!module().platform.openAdapter)
        setPlatform({[] { return gpu::createOpenGLAdapter(module().reportedShaderModel); }, os::nativeWindow});
    RenderSystem::instance().registerModule("d3d9", {isCompatible, createModuleDevice});
}

}  // namespace QEL::d3d9
