/*
 * Draws one placed object by setting up device state first, since the final draw call uses
 * whatever is then in force.
 */
#include "graphics/RenderInstance.h"

#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "graphics/Renderable.h"
#include "graphics/ShaderConstant.h"

namespace QEL {

void RenderInstance::draw(StreamMap* map) const
{
    if (RenderDevice* device = currentDevice())
        device->setWorldMatrix(toMatrix(placement), 0);
    // Overrides follow the matrix, whose setting also updates automatic shader values.
    for (ShaderConstant* constant : vertexConstantOverrides)
        constant->apply();
    for (ShaderConstant* constant : pixelConstantOverrides)
        constant->apply();
    if (renderable != nullptr)
        renderable->draw(map, primitiveCount);
}

}  // namespace QEL
