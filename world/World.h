// The World: the render scene of the game. It owns the camera, the render queues, the
// particle renderer and the overlay, holds the objects and lights that scene instances
// put into it, caches textures, scenes and sounds by name, and draws a frame in vertex
// lighting (fixed-function lights) or per-pixel lighting (shader passes, fog and glow).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector4.h"
#include "game_framework/WorldView.h"
#include "graphics/RenderSettings.h"
#include "world/WorldObject.h"

namespace QEL {

class Camera;
class GlowEffect;
class LightingResources;
class Material;
class OverlayLayer;
class ParticleRenderer;
class RenderDevice;
class RenderQueue;
class SceneFile;
class SceneInstance;
struct SoundSample;
class SoundSystem;
class StreamMap;
class Technique;
class TextureObject;

class World : public WorldView {
public:
    static constexpr int ParticleCapacity = 500;
    static constexpr int OverlayCapacity = 500;
    // Lights that reach one object in vertex lighting: what a light set holds.
    static constexpr int MaxLightsPerObject = 8;
    // The pixel shader version (major x 10 + minor) from which per-pixel lighting draws
    // each object once with all its lights and its fog, instead of once per light, and
    // the glow takes its fast kind.
    static constexpr int CombinedLightingPixelShader = 30;

    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Releases the scene instances still alive (and so their objects), the cached
    // textures, scenes (with their materials and lights) and sounds, and the owned parts.
    ~World() override;

    // Keeps the device and a copy of the settings and builds what the lighting mode needs:
    // per-pixel lighting when settings.pixelLighting, vertex lighting otherwise. Per-pixel
    // set-up reads "shaders/glow.sh" and "shaders/fog.sh" and throws "Shader not found"
    // when one is missing.
    void setUp(RenderDevice* renderDevice, const RenderSettings& renderSettings);
    void setAssetPath(const std::string& path) { assetPath = path; }

    // The sound system of the process, also used by the game's entities; may be null.
    static void setSoundSystem(SoundSystem* system);
    static SoundSystem* soundSystem();

    // Appended only when it has a material.
    void addObject(WorldObject* object);
    // Removes the first occurrence, keeping the order of the others.
    void removeObject(WorldObject* object);
    void addLight(WorldLight* light);
    // Empties the object and light lists (deleting nothing) and unregisters every particle
    // and overlay element. The caches stay.
    void clearScene();

    // Each loads assetPath + name on the first request and keeps the result for the life
    // of the World. A texture file that cannot be opened still gives an (empty) texture;
    // "" gives the shared empty texture without touching the disk. A failed load caches
    // nothing and rethrows.
    TextureObject* getTexture(const std::string& name);
    SceneFile* getScene(const std::string& name);
    // Loaded as a 3-D sample; without a sound system the sample stays silent.
    SoundSample* getSound(const std::string& name);

    // Puts a World object for every part of every placed object, and a World light for
    // every scene light, into this World. The first call for a scene builds its materials
    // for this World's lighting mode; later calls share them. The World releases instances
    // that are still alive when it is destroyed; deleting one earlier removes its objects.
    SceneInstance* instantiate(SceneFile& scene);

    // Culls against the camera, assigns lights, draws every pass of the lighting mode, then
    // updates the sound listener from the camera.
    void renderFrame() override;
    OverlayLayer& overlayLayer() override { return *overlay; }
    // Draws every enabled object with every light, as if all were in view (in vertex
    // lighting also with each smaller number of lights), and presents nothing: the device
    // then has linked and readied the programs and states of what the scene can show,
    // before the first frame of play.
    void warmUp();

    // The shader texts and attenuation volume of per-pixel materials, made on first use.
    LightingResources& lightingResources();
    // The text of "shaders/glow.sh", read by per-pixel set-up; empty in vertex lighting.
    const std::string& glowSource() const;
    // Whether per-pixel materials get the one-pass technique (devices from pixel shader
    // 3.0 on) rather than one additive pass per light; decided by setUp.
    bool combinesLights() const { return combinedLighting; }
    // The glow of per-pixel lighting, made by setUp whether or not the glow setting is on;
    // null in vertex lighting.
    const GlowEffect* glowEffect() const { return glow.get(); }

    // Steps of a per-pixel frame that the glow pass draws again into its own target (it
    // redraws the depth pass by flushing depthQueue, which keeps its entries until the
    // frame ends).
    void drawEmissivePass();
    void drawLitFogPass();

    RenderSettings settings;
    RenderDevice* device = nullptr;  // not owned
    // Owned by the World; made by setUp.
    Camera* camera = nullptr;
    RenderQueue* depthQueue = nullptr;  // per-pixel mode
    RenderQueue* mainQueue = nullptr;
    RenderQueue* additiveQueue = nullptr;  // vertex mode
    ParticleRenderer* particles = nullptr;
    OverlayLayer* overlay = nullptr;
    StreamMap* streamMap = nullptr;  // particles and overlay
    std::string assetPath;
    Vector4 clearColour{0, 0, 0, 0};    // also the fog colour
    float fogDensity = 0;               // 0: no fog
    std::vector<WorldObject*> objects;  // not owned
    std::vector<WorldLight*> lights;    // not owned

private:
    friend class SceneInstance;

    void setUpCommon();
    void setUpVertexLighting();
    void setUpPixelLighting();

    void findVisible();
    void assignLights();
    void clearFrameLists();
    void updateListener();
    // A frame of the warm-up: every enabled object, with the first `inView` lights in view.
    void drawWithLightsInView(size_t inView);

    // The passes of the lighting mode, up to endScene, for the objects and lights marked
    // visible.
    void drawFrame();
    void renderVertexLit();
    void addVertexLights(WorldObject& object);
    void renderPixelLit();
    void drawDepthPass();
    void drawPerLightPasses();
    void drawLightPasses();
    void drawCombinedPass();
    void drawAdditiveFogPass();
    // Adds every visible object for which `select` gives a technique to the main queue,
    // with the technique's world-matrix constant, then flushes and clears the queue.
    void drawMainPass(Technique* (*select)(const Material&));
    void clearOverrides();

    std::map<std::string, std::unique_ptr<TextureObject>> textureCache;
    std::map<std::string, std::unique_ptr<SceneFile>> sceneCache;
    std::map<std::string, std::unique_ptr<SoundSample>> soundCache;
    std::unique_ptr<LightingResources> lighting;
    std::unique_ptr<GlowEffect> glow;
    bool combinedLighting = false;
    std::vector<SceneInstance*> instances;  // alive, made by instantiate
};

}  // namespace QEL
