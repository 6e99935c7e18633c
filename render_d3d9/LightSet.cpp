/*
 * Copies the engine's lights into the device's light slots. apply converts each light with
 * deviceLight, sends it to the slot of its own index and enables it, then turns off the slot after
 * the last one. Without a device it does nothing.
 */
#include "render_d3d9/LightSet.h"

#include "render_d3d9/Conversions.h"
#include "render_d3d9/ModuleState.h"
#include "render_d3d9/StateTranslation.h"

namespace QEL::d3d9 {

namespace {

// White specular, no ambient part, no spot falloff.
gpu::Light deviceLight(const Light& light)
{
    gpu::Light result;
    result.type = lightType(light.type);
    result.diffuse = toColorValue(light.colour);
    result.specular = {1, 1, 1, 1};
    result.ambient = {0, 0, 0, 0};
    result.position = toGpu(light.position);
    result.direction = toGpu(light.direction);
    result.range = light.range;
    result.falloff = 0;
    result.attenuation0 = light.attenuation0;
    result.attenuation1 = light.attenuation1;
    result.attenuation2 = light.attenuation2;
    result.theta = light.theta;
    result.phi = light.phi;
    return result;
}

}  // namespace

void LightSet::apply()
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    for (int i = 0; i < lightCount; ++i) {
        d3dDevice->setLight(static_cast<uint32_t>(i), deviceLight(lights[i]));
        d3dDevice->lightEnable(static_cast<uint32_t>(i), true);
    }
    // With two lights, slots 0 and 1 are on and slot 2 goes off; an empty set turns slot 0 off.
    d3dDevice->lightEnable(static_cast<uint32_t>(lightCount), false);
}

}  // namespace QEL::d3d9
