/*
 * Links the light values held by the World to named shader constants of a material's programs.
 * Both constructors look the constants up by name once, so they need a pass whose programs are
 * already compiled. Per draw, addFor or setFor writes a light's values into those constants and
 * lists them in the object's overrides. The constants belong to the programs, so objects that
 * share a material write to the same ones.
 */
#include "world/LightConstants.h"

#include <string>

#include "graphics/GpuProgram.h"
#include "world/LightingResources.h"
#include "graphics/ShaderConstant.h"
#include "graphics/SubPass.h"
#include "world/WorldObject.h"

namespace QEL {

namespace {

// The source is set once here; the callers below write no value for a constant that has one.
ShaderConstant* fromSource(GpuProgram& program, const char* name, ConstantSource source)
{
    ShaderConstant* constant = program.getConstant(name);
    constant->source = source;
    return constant;
}

}  // namespace

PerLightConstants::PerLightConstants(SubPass& pass)
    : world(fromSource(*pass.getVertexProgram(), "matWorld", ConstantSource::WorldMatrix)),
      worldInverse(fromSource(*pass.getVertexProgram(), "matWorldInverse", ConstantSource::WorldInverseMatrix)),
      lightPosition(pass.getVertexProgram()->getConstant("lightPosition")),
      radius(pass.getVertexProgram()->getConstant("radius")),
      lightColour(pass.getPixelProgram()->getConstant("lightColor"))
{}

void PerLightConstants::addFor(WorldObject& object, const WorldLight& light) const
{
    // Each call overwrites the values of the call before, whichever object that was for.
    lightPosition->value.setFloat3(light.position.x, light.position.y, light.position.z);
    radius->value.setFloat(light.radius);
    lightColour->value.setFloat4(light.colour);
    // Appends without clearing, so entries from an earlier call stay in the lists until someone
    // empties them.
    object.vertexConstantOverrides.insert(object.vertexConstantOverrides.end(),
                                          {world, worldInverse, lightPosition, radius});
    object.pixelConstantOverrides.push_back(lightColour);
}

CombinedLightConstants::CombinedLightConstants(SubPass& pass)
    : world(fromSource(*pass.getVertexProgram(), "matWorld", ConstantSource::WorldMatrix)),
      lightCount(pass.getPixelProgram()->getConstant("lightCount")),
      laterLights(pass.getPixelProgram()->getConstant("laterLights"))
{
    GpuProgram& pixelProgram = *pass.getPixelProgram();
    for (size_t i = 0; i < LightsPerDraw; ++i) {
        // Array elements are looked up one at a time under names such as "lightPositions[0]" up to
        // "lightPositions[15]".
        const std::string element = "[" + std::to_string(i) + "]";
        lightPositions[i] = pixelProgram.getConstant("lightPositions" + element);
        lightColours[i] = pixelProgram.getConstant("lightColors" + element);
    }
}

void CombinedLightConstants::setFor(WorldObject& object, std::span<WorldLight* const> lights, bool later) const
{
    object.vertexConstantOverrides.assign({world});
    lightCount->value.setInt(static_cast<int32_t>(lights.size()));
    laterLights->value.setBool(later);
    object.pixelConstantOverrides.assign({lightCount, laterLights});
    for (size_t i = 0; i < lights.size(); ++i) {
        // A radius of 16 gives 8 / 16 = 0.5, so a point 16 units away is 8 texels from the light.
        // Slots past lights.size() keep old values and are left out of the overrides.
        const WorldLight& light = *lights[i];
        // The shader measures a light's reach in texels of the attenuation volume.
        lightPositions[i]->value.setFloat4(toVector4(light.position, AttenuationVolumeSize / light.radius));
        lightColours[i]->value.setFloat4(light.colour);
        object.pixelConstantOverrides.insert(object.pixelConstantOverrides.end(), {lightPositions[i], lightColours[i]});
    }
}

}  // namespace QEL
