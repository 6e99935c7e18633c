/*
 * Runs the life of the render scene: it builds the render parts for one of two lighting modes,
 * keeps the lists of objects and lights, caches assets by name and drives each frame. A frame
 * marks what the camera sees, pairs lights with objects, draws, presents, then empties the
 * pairings. The warm-up shares the pairing and drawing steps but sets the visible flags itself.
 * setUp must run before any drawing, since it makes the camera, queues, particles and overlay.
 */
#include "world/World.h"

#include <algorithm>

#include "collision/Camera.h"
#include "collision/CollisionBody.h"
#include "scene/SceneFile.h"
#include "world/GlowEffect.h"
#include "world/LightingResources.h"
#include "world/Material.h"
#include "graphics/OverlayElement.h"
#include "graphics/OverlayLayer.h"
#include "world/ParticleFog.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/PassStates.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderQueue.h"
#include "world/SceneInstance.h"
#include "graphics/StreamMap.h"
#include "graphics/TextureObject.h"
#include "sound/SoundSample.h"
#include "sound/SoundSystem.h"

namespace QEL {

namespace {

// One pointer shared by all Worlds and not deleted here; while it is null, samples are cached
// unloaded and no listener is updated.
SoundSystem* processSoundSystem = nullptr;

// The states every flush of a queue starts from in per-pixel lighting.
void setQueueStates(RenderQueue& queue, uint32_t depthFunction, uint32_t blending)
{
    // Where alpha test is on, Greater with 128 rejects an alpha of 128 and keeps 129.
    setPassStates(queue, {{RenderState::CullMode, Cull::Clockwise},
                          {RenderState::DepthTest, 1},
                          {RenderState::DepthFunction, depthFunction},
                          {RenderState::AlphaBlend, blending},
                          {RenderState::DepthWrite, 1},
                          {RenderState::AlphaReference, 128},
                          {RenderState::AlphaFunction, Compare::Greater}});
}

// Caches what `load` made under the name; a load that throws caches nothing.
template <typename T, typename Load>
T* cached(std::map<std::string, std::unique_ptr<T>>& cache, const std::string& name, Load load)
{
    auto found = cache.find(name);
    if (found != cache.end())
        return found->second.get();
    auto made = std::make_unique<T>();
    // Loading comes before the insertion, so a throw frees the new object and the next request for
    // the name tries again.
    load(*made);
    // The map holds a pointer to the object, so the address handed out stays valid as other names
    // are added.
    return cache.emplace(name, std::move(made)).first->second.get();
}

}  // namespace

World::World() = default;

World::~World()
{
    // The loop relies on each deletion taking the instance out of the list. Instances go first
    // because their objects point to materials held by the cached scenes, which are members and
    // outlive this body.
    while (!instances.empty())
        delete instances.back();
    // The queue that the chosen lighting mode did not make is still null, and deleting null does
    // nothing.
    delete camera;
    delete depthQueue;
    delete mainQueue;
    delete additiveQueue;
    delete particles;
    delete overlay;
    delete streamMap;
}

void World::setUp(RenderDevice* renderDevice, const RenderSettings& renderSettings)
{
    device = renderDevice;
    settings = renderSettings;
    if (settings.pixelLighting)
        setUpPixelLighting();
    else
        setUpVertexLighting();
}

void World::setUpCommon()
{
    camera = device->createCamera();
    mainQueue = new RenderQueue;
    particles = new ParticleRenderer(ParticleCapacity);
    overlay = new OverlayLayer(OverlayCapacity);
    streamMap = device->createStreamMap();
    streamMap->addElement({UsagePosition, 0, Float3});
    streamMap->addElement({UsageTexCoord, 0, Float2});
    streamMap->addElement({UsageColour, 0, PackedColour});
    streamMap->build();
}

void World::setUpVertexLighting()
{
    setUpCommon();
    // No states are set here because renderVertexLit sets those of both its queues every frame.
    additiveQueue = new RenderQueue;
}

void World::setUpPixelLighting()
{
    setUpCommon();
    depthQueue = new RenderQueue;
    // Decided before the glow is made, since it picks the glow's kind: a device reporting 20 gets
    // one pass per light, one reporting 30 gets the combined pass.
    combinedLighting = device->getShaderVersions().pixel >= CombinedLightingPixelShader;
    const GlowEffect::Kind glowKind = combinedLighting ? GlowEffect::Kind::Fast : GlowEffect::Kind::Reference;
    glow = std::make_unique<GlowEffect>(*device, settings.width, settings.height, glowKind);
    useParticleFog(*particles, readShaderSource("shaders/fog.sh", "QEL Graphics (World)"), fogDensity);
    // The depth pass keeps the nearest surface; the main queue then blends only onto pixels whose
    // depth equals it.
    setQueueStates(*depthQueue, Compare::LessEqual, 0);
    setQueueStates(*mainQueue, Compare::Equal, 1);
}

void World::setSoundSystem(SoundSystem* system)
{
    processSoundSystem = system;
}

SoundSystem* World::soundSystem()
{
    return processSoundSystem;
}

void World::addObject(WorldObject* object)
{
    // The draw passes use object->material without a null check, so this test is what protects
    // them.
    if (object->material != nullptr)
        objects.push_back(object);
}

void World::removeObject(WorldObject* object)
{
    // An object that is not listed is ignored; one added twice needs two removals.
    auto found = std::find(objects.begin(), objects.end(), object);
    if (found != objects.end())
        objects.erase(found);
}

void World::addLight(WorldLight* light)
{
    lights.push_back(light);
}

void World::clearScene()
{
    // Only the lists are emptied: scene instances stay alive and keep their parts.
    objects.clear();
    lights.clear();
    particles->clear();
    while (!overlay->elements().empty())
        overlay->remove(overlay->elements().back());
}

TextureObject* World::getTexture(const std::string& name)
{
    return cached(textureCache, name, [&](TextureObject& texture) {
        if (!name.empty())
            texture.loadFile(assetPath + name);
    });
}

SceneFile* World::getScene(const std::string& name)
{
    // The key is the bare name, so changing assetPath later does not reload a scene already
    // cached.
    return cached(sceneCache, name, [&](SceneFile& scene) { scene.load(device, assetPath + name); });
}

SoundSample* World::getSound(const std::string& name)
{
    return cached(soundCache, name, [&](SoundSample& sample) {
        // A sample first requested without a sound system is cached unloaded, and later requests
        // return it as it is; set the system before requesting sounds.
        if (processSoundSystem != nullptr)
            sample.load(*processSoundSystem, assetPath + name, true);
    });
}

LightingResources& World::lightingResources()
{
    if (!lighting)
        lighting = std::make_unique<LightingResources>(*device);
    return *lighting;
}

const std::string& World::glowSource() const
{
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return glow ? glow->sourceText : none;
}

void World::renderFrame()
{
    findVisible();
    assignLights();
    drawFrame();
    device->present();
    clearFrameLists();
    updateListener();
}

void World::warmUp()
{
    for (WorldObject* object : objects)
        object->visible = object->enabled;
    if (settings.pixelLighting) {
        // One frame is enough here, though assignLights still pairs an object only with lights
        // whose sphere touches its box.
        drawWithLightsInView(lights.size());
        return;
    }
    // Vertex lighting gives every object each light in view, up to the device's eight, and
    // a device may ready a program for each number of lights: every number is drawn once.
    const size_t most = std::min(lights.size(), static_cast<size_t>(MaxLightsPerObject));
    // Starts at zero to cover unlit drawing: 3 lights give four frames, 12 lights give nine.
    for (size_t inView = 0; inView <= most; ++inView)
        drawWithLightsInView(inView);
}

void World::drawWithLightsInView(size_t inView)
{
    for (size_t i = 0; i < lights.size(); ++i)
        lights[i]->visible = i < inView;
    assignLights();
    drawFrame();
    // assignLights appends, so without this the round with two lights would find three on each
    // object, one left from the round before.
    clearFrameLists();
}

void World::drawFrame()
{
    if (settings.pixelLighting)
        renderPixelLit();
    else
        renderVertexLit();
}

void World::findVisible()
{
    camera->updateFrustum();
    for (WorldObject* object : objects)
        object->visible =
            object->enabled && camera->boxVisibility(toMatrix(object->placement), object->boundsMin, object->boundsMax);
    for (WorldLight* light : lights)
        light->visible = camera->sphereVisibility(light->position, light->radius);
}

// Per-pixel lighting draws a light only on the objects its sphere reaches; vertex lighting
// hands every visible light to every visible object and lets the device's range cut it.
void World::assignLights()
{
    for (WorldObject* object : objects) {
        if (!object->visible)
            continue;
        Matrix4 placement = toMatrix(object->placement);
        for (WorldLight* light : lights) {
            if (!light->visible)
                continue;
            if (settings.pixelLighting &&
                !sphereTouchesBox(placement, object->boundsMin, object->boundsMax, light->position, light->radius))
                continue;
            // Recorded both ways: the vertex and combined passes go through an object's lights,
            // the per-light pass through a light's objects.
            object->assignedLights.push_back(light);
            light->litObjects.push_back(object);
        }
    }
}

void World::clearFrameLists()
{
    for (WorldObject* object : objects) {
        object->assignedLights.clear();
        // Filled by addVertexLights while drawing, so it must be emptied each frame as well.
        object->lights.clear();
    }
    for (WorldLight* light : lights)
        light->litObjects.clear();
}

void World::updateListener()
{
    if (processSoundSystem == nullptr)
        return;
    processSoundSystem->setListener(camera->position, camera->forward, camera->up);
    processSoundSystem->update();
}

}  // namespace QEL
