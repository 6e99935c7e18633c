/*
 * Fills the light array from slot 0 in call order.
 */
#include "graphics/LightSet.h"

namespace QEL {

void LightSet::addLight(const Light& light)
{
    if (lightCount < MaxLights)
        lights[lightCount++] = light;
}

}  // namespace QEL
