/*
 * Converts the four material colours and sends them with the power in one call, or does nothing
 * without a device.
 */
#include "render_d3d9/MaterialColors.h"

#include "render_d3d9/Conversions.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::d3d9 {

void MaterialColors::apply()
{
    if (gpu::Device* d3dDevice = device())
        d3dDevice->setMaterial(
            {toColorValue(diffuse), toColorValue(ambient), toColorValue(specular), toColorValue(emissive), power});
}

}  // namespace QEL::d3d9
