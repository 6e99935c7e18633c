// The draw passes of a World frame, one set per lighting mode.
#include <algorithm>
#include <span>

#include "collision/Camera.h"
#include "world/GlowEffect.h"
#include "world/Material.h"
#include "graphics/OverlayLayer.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/PassStates.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderQueue.h"
#include "world/World.h"

namespace QEL {

namespace {

// Per-pixel lighting's falloff reaches zero a little short of the light's radius; the
// fixed-function 1 / (1 + k d²) that follows it best over lit walls (weighted by their
// area and angle to the light) has k = 3.1 / radius² and stops at 0.9 radius.
constexpr float VertexFalloff = 3.1f;
constexpr float VertexRangeShare = 0.9f;

float vertexLightAttenuation(float radius)
{
    return VertexFalloff / (radius * radius);
}

// Per-pixel lighting's glow draws the fog over lit surfaces once more, onto the frame
// dimmed to 0.8, so that fogged surfaces there shine at up to 1.8 times the fog colour.
// Vertex lighting has no glow: its fog colour carries the same lift.
constexpr float GlowingFog = 1.8f;

Vector4 vertexFogColour(const Vector4& clearColour)
{
    auto lifted = [](float channel) { return std::min(1.0f, GlowingFog * channel); };
    return {lifted(clearColour.x), lifted(clearColour.y), lifted(clearColour.z), clearColour.w};
}

Technique* emissiveOfLit(const Material& material)
{
    bool glows = !material.emissiveMapName.empty() && material.lit();
    return glows ? material.emissiveTechnique.get() : nullptr;
}

Technique* fogOfLit(const Material& material)
{
    return material.lit() ? material.fogTechnique.get() : nullptr;
}

Technique* fogOfUnlit(const Material& material)
{
    return material.lit() ? nullptr : material.fogTechnique.get();
}

}  // namespace

void World::renderVertexLit()
{
    device->clear({1, 1, 0, clearColour});
    device->beginScene();
    camera->applyView();
    camera->applyProjection();

    uint32_t fog = fogDensity != 0 ? 1 : 0;
    mainQueue->getRenderStates()->setColourState(RenderState::FogColour, vertexFogColour(clearColour));
    mainQueue->getRenderStates()->setFloatState(RenderState::FogDensity, fogDensity);
    // Fog by the distance from the viewer, as per-pixel lighting draws it, not by depth.
    setPassStates(*mainQueue, {{RenderState::FogEnable, fog},
                               {RenderState::FogVertexMode, Fog::Exp2},
                               {RenderState::RangeFog, 1},
                               {RenderState::CullMode, Cull::Clockwise},
                               {RenderState::DepthTest, 1},
                               {RenderState::DepthFunction, Compare::LessEqual},
                               {RenderState::AlphaBlend, 0},
                               {RenderState::DepthWrite, 1},
                               {RenderState::AlphaReference, 128},
                               {RenderState::AlphaFunction, Compare::Greater}});
    additiveQueue->getRenderStates()->setColourState(RenderState::FogColour, {0, 0, 0, 0});
    additiveQueue->getRenderStates()->setFloatState(RenderState::FogDensity, fogDensity);
    setPassStates(*additiveQueue, {{RenderState::FogEnable, fog},
                                   {RenderState::FogVertexMode, Fog::Exp2},
                                   {RenderState::RangeFog, 1},
                                   {RenderState::AlphaBlend, 1},
                                   {RenderState::DestinationBlend, Blend::One},
                                   {RenderState::SourceBlend, Blend::One},
                                   {RenderState::DepthWrite, 0}});
    setPassStates(*particles, {{RenderState::DepthWrite, 0},
                               {RenderState::FogEnable, 0},
                               {RenderState::AlphaBlend, 1},
                               {RenderState::Lighting, 0}});

    for (WorldObject* object : objects) {
        if (!object->visible)
            continue;
        addVertexLights(*object);
        if (Technique* opaque = object->material->opaqueTechnique.get())
            mainQueue->add(*object, opaque);
        if (Technique* additive = object->material->additiveTechnique.get())
            additiveQueue->add(*object, additive);
    }
    mainQueue->flush();
    additiveQueue->flush();

    device->setWorldMatrix(Matrix4::identity(), 0);
    particles->draw(*camera, streamMap);
    overlay->draw(streamMap);
    device->endScene();
    mainQueue->clear();
    additiveQueue->clear();
}

void World::addVertexLights(WorldObject& object)
{
    for (const WorldLight* assigned : object.assignedLights) {
        Light light;
        light.type = LightPoint;
        light.colour = assigned->colour;
        light.position = assigned->position;
        light.direction = {0, 0, 0};
        light.range = VertexRangeShare * assigned->radius;
        light.attenuation0 = 1;
        light.attenuation1 = 0;
        light.attenuation2 = vertexLightAttenuation(assigned->radius);
        object.lights.push_back(light);
    }
}

void World::renderPixelLit()
{
    device->clear({1, 1, 0, clearColour});
    device->beginScene();
    camera->applyView();
    camera->applyProjection();

    drawDepthPass();
    // The lit surfaces add up where the depth pass left the nearest surface.
    setPassStates(*mainQueue, {{RenderState::DepthFunction, Compare::Equal},
                               {RenderState::SourceBlend, Blend::One},
                               {RenderState::DestinationBlend, Blend::One},
                               {RenderState::DepthWrite, 0},
                               {RenderState::AlphaBlend, 1}});
    if (combinedLighting)
        drawCombinedPass();
    else
        drawPerLightPasses();
    setPassStates(*mainQueue, {{RenderState::DepthFunction, Compare::LessEqual},
                               {RenderState::SourceBlend, Blend::One},
                               {RenderState::DestinationBlend, Blend::One}});
    drawAdditiveFogPass();

    device->setWorldMatrix(Matrix4::identity(), 0);
    setPassStates(*particles, {{RenderState::AlphaBlend, 1}, {RenderState::DepthFunction, Compare::LessEqual}});
    particles->draw(*camera, streamMap);
    setPassStates(*mainQueue, {{RenderState::DepthWrite, 1}, {RenderState::AlphaBlend, 0}});
    if (settings.glow)
        glow->render(*this);

    device->unbindPixelShader();
    device->unbindVertexShader();
    device->setWorldMatrix(Matrix4::identity(), 0);
    overlay->draw(streamMap);
    device->endScene();
    depthQueue->clear();
}

// Kept in the queue until the frame ends: the glow pass flushes it again.
void World::drawDepthPass()
{
    for (WorldObject* object : objects) {
        Technique* depth = object->visible ? object->material->depthTechnique.get() : nullptr;
        if (depth == nullptr)
            continue;
        object->vertexConstantOverrides.push_back(depth->worldMatrix);
        depthQueue->add(*object, depth);
    }
    depthQueue->flush();
    clearOverrides();
}

void World::drawPerLightPasses()
{
    drawLightPasses();
    drawEmissivePass();
    setPassStates(*mainQueue, {{RenderState::AlphaTest, 0},
                               {RenderState::SourceBlend, Blend::SourceAlpha},
                               {RenderState::DestinationBlend, Blend::InverseSourceAlpha}});
    drawLitFogPass();
}

void World::drawLightPasses()
{
    for (WorldLight* light : lights) {
        if (!light->visible)
            continue;
        for (WorldObject* object : light->litObjects) {
            Technique* lighting = object->visible ? object->material->lightingTechnique.get() : nullptr;
            if (lighting == nullptr)
                continue;
            object->material->perLightConstants->addFor(*object, *light);
            mainQueue->add(*object, lighting);
        }
        mainQueue->flush();
        mainQueue->clear();
        clearOverrides();
    }
}

// The light values are constants of the material's programs, so each draw of an object
// goes out before the next one sets them. Lights beyond what one draw takes come in further
// draws of the object, added on top.
void World::drawCombinedPass()
{
    for (WorldObject* object : objects) {
        Technique* combined = object->visible ? object->material->combinedTechnique.get() : nullptr;
        if (combined == nullptr)
            continue;
        const std::span<WorldLight* const> lights = object->assignedLights;
        size_t first = 0;
        do {
            const size_t count = std::min(lights.size() - first, CombinedLightConstants::LightsPerDraw);
            object->material->combinedConstants->setFor(*object, lights.subspan(first, count), first != 0);
            mainQueue->add(*object, combined);
            mainQueue->flush();
            mainQueue->clear();
            first += count;
        } while (first < lights.size());
        object->vertexConstantOverrides.clear();
        object->pixelConstantOverrides.clear();
    }
    // What follows is drawn without alpha test, as after the fog pass of the per-light way.
    setPassStates(*mainQueue, {{RenderState::AlphaTest, 0}});
}

void World::drawEmissivePass()
{
    drawMainPass(emissiveOfLit);
}

void World::drawLitFogPass()
{
    drawMainPass(fogOfLit);
}

void World::drawAdditiveFogPass()
{
    drawMainPass(fogOfUnlit);
}

void World::drawMainPass(Technique* (*select)(const Material&))
{
    for (WorldObject* object : objects) {
        Technique* technique = object->visible ? select(*object->material) : nullptr;
        if (technique == nullptr)
            continue;
        object->vertexConstantOverrides.push_back(technique->worldMatrix);
        mainQueue->add(*object, technique);
    }
    mainQueue->flush();
    mainQueue->clear();
    clearOverrides();
}

void World::clearOverrides()
{
    for (WorldObject* object : objects) {
        object->vertexConstantOverrides.clear();
        object->pixelConstantOverrides.clear();
    }
}

}  // namespace QEL
