/*
 * Creates a pass's state objects on demand and applies those in use. The get methods share one
 * helper that fills an empty slot from the current device, and the use methods also raise a flag.
 * Applying needs both flag and object, and ends with the constants.
 */
#include "graphics/Pass.h"

#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "graphics/ShaderConstant.h"

namespace QEL {

namespace {

// The object in `slot`, made by the current device on first use (null without a device).
template <typename T>
T* obtain(std::unique_ptr<T>& slot, T* (RenderDevice::*factory)())
{
    // Without a device the slot stays empty and the result is null, so a later call tries again.
    if (!slot)
        if (RenderDevice* device = currentDevice())
            slot.reset((device->*factory)());
    return slot.get();
}

}  // namespace

Pass::~Pass() = default;

MaterialColors* Pass::getMaterialColors()
{
    return obtain(materialColors, &RenderDevice::createMaterialColors);
}
RenderStateSet* Pass::getRenderStates()
{
    return obtain(renderStates, &RenderDevice::createRenderStateSet);
}
TextureStageSet* Pass::getTextureStages()
{
    return obtain(textureStages, &RenderDevice::createTextureStageSet);
}
GpuProgram* Pass::getVertexProgram()
{
    return obtain(vertexProgram, &RenderDevice::createGpuProgram);
}
GpuProgram* Pass::getPixelProgram()
{
    return obtain(pixelProgram, &RenderDevice::createGpuProgram);
}

void Pass::useMaterialColors()
{
    // The flag goes on even if no object could be made; apply then skips the colours until a later
    // get call creates them.
    materialColorsUsed = true;
    getMaterialColors();
}

void Pass::useRenderStates()
{
    renderStatesUsed = true;
    getRenderStates();
}

void Pass::useTextureStages()
{
    textureStagesUsed = true;
    getTextureStages();
}

void Pass::useVertexProgram()
{
    vertexProgramUsed = true;
    getVertexProgram();
}

void Pass::usePixelProgram()
{
    pixelProgramUsed = true;
    getPixelProgram();
}

void Pass::apply()
{
    if (materialColorsUsed && materialColors)
        materialColors->apply();
    if (renderStatesUsed && renderStates)
        renderStates->apply();
    if (textureStagesUsed && textureStages)
        textureStages->apply();
    if (vertexProgramUsed && vertexProgram)
        vertexProgram->bind();
    if (pixelProgramUsed && pixelProgram)
        pixelProgram->bind();
    // Constants have no use flag and are applied even when no program is in use. The pointers are
    // not owned, so each must stay valid while it is listed.
    for (ShaderConstant* constant : vertexConstants)
        constant->apply();
    for (ShaderConstant* constant : pixelConstants)
        constant->apply();
}

}  // namespace QEL
