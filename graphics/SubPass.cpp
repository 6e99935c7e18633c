/*
 * Draws a batch of instances under one pass, wrapping each draw in that instance's own lights when
 * the sub-pass is lit.
 */
#include "graphics/SubPass.h"

#include "graphics/RenderDevice.h"
#include "graphics/RenderInstance.h"
#include "graphics/RenderSystem.h"
#include "graphics/Technique.h"

namespace QEL {

SubPass::~SubPass() = default;

void SubPass::drawBatch(std::span<const RenderInstance* const> instances)
{
    apply();
    StreamMap* map = owner != nullptr ? owner->streamMap.get() : nullptr;
    if (!lit) {
        for (const RenderInstance* instance : instances)
            instance->draw(map);
        return;
    }
    // Created on the first lit batch and kept for later ones; without a device it stays null and
    // the instances are drawn without lights.
    if (!lightSet)
        if (RenderDevice* device = currentDevice())
            lightSet.reset(device->createLightSet());
    for (const RenderInstance* instance : instances) {
        if (lightSet) {
            for (const Light& light : instance->lights)
                lightSet->addLight(light);
            lightSet->apply();
        }
        instance->draw(map);
        // Emptied after each draw, or the next instance would inherit these lights.
        if (lightSet)
            lightSet->clearLights();
    }
}

}  // namespace QEL
