/*
 * Applies its own pass once per batch, then hands the same instances to each sub-pass in the order
 * added.
 */
#include "graphics/Technique.h"

#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"

namespace QEL {

Technique::Technique()
{
    // With no current device the stream map stays null.
    if (RenderDevice* device = currentDevice())
        streamMap.reset(device->createStreamMap());
}

Technique::~Technique() = default;

SubPass& Technique::addSubPass()
{
    return subPasses.emplace_back(this);
}

void Technique::drawBatch(std::span<const RenderInstance* const> instances)
{
    apply();
    for (SubPass& subPass : subPasses)
        subPass.drawBatch(instances);
}

}  // namespace QEL
