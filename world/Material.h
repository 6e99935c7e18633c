#pragma once

#include <memory>
#include <string>

#include "core/PropertySet.h"
#include "core/Vector4.h"
#include "world/LightConstants.h"
#include "graphics/Technique.h"

namespace QEL {

class RenderDevice;
class TextureObject;
class World;

// One scene material turned into the techniques the World draws with, for the World's
// lighting mode. Vertex lighting gets an opaque or an additive fixed-function technique;
// per-pixel lighting gets depth, lighting, emissive and fog shader techniques (additive
// materials only the fog one). Where the World combines lights, the lighting technique
// gives way to the combined one, which lights, glows and fogs in one pass. Techniques a
// material does not build stay null, and the World skips them. Fog density and colour are copied from the World when it is built.
class Material {
public:
    // A material without techniques: never drawn.
    Material() = default;
    // Reads the material keys of the properties, then builds for the world's mode.
    // Shader sources that are missing throw "Shader not found"; compile errors and
    // unknown constants are the GPU program's exceptions.
    Material(World& world, const PropertySet& properties);
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;
    virtual ~Material();

    RenderDevice* device = nullptr;
    std::unique_ptr<Technique> opaqueTechnique;    // vertex lighting
    std::unique_ptr<Technique> additiveTechnique;  // vertex lighting
    std::unique_ptr<Technique> lightingTechnique;  // per-pixel lighting, one pass per light
    // Per-pixel lighting, one pass per object: every light up to the World's limit, the
    // emissive map and the fog.
    std::unique_ptr<Technique> combinedTechnique;
    std::unique_ptr<Technique> fogTechnique;       // per-pixel lighting
    std::unique_ptr<Technique> depthTechnique;     // per-pixel lighting
    std::unique_ptr<Technique> emissiveTechnique;  // per-pixel lighting
    // What the World sets per object and light on whichever lighting technique was built.
    std::unique_ptr<PerLightConstants> perLightConstants;
    std::unique_ptr<CombinedLightConstants> combinedConstants;
    // Per-pixel lighting: the World's cached textures of the four names; an empty name
    // gives the shared empty texture.
    TextureObject* diffuseTexture = nullptr;
    TextureObject* normalTexture = nullptr;
    TextureObject* specularTexture = nullptr;
    TextureObject* emissiveTexture = nullptr;
    std::string diffuseMapName;
    std::string normalMapName;
    std::string specularMapName;
    std::string emissiveMapName;
    Vector4 diffuseColour{0, 0, 0, 1};
    float shininess = 0;
    bool alphaTested = false;
    bool wireframe = false;
    bool doubleSided = false;
    bool additive = false;

    // Per-pixel: lit by the World's lights, by either lighting technique.
    bool lit() const { return lightingTechnique || combinedTechnique; }

    // The entry points and profiles of a sub-pass's two programs.
    struct ProgramEntries {
        const char* vertexEntry;
        int vertexProfile;
        const char* pixelEntry;
        int pixelProfile;
    };

private:
    void readProperties(const PropertySet& properties);
    void buildOpaqueVertexLit(World& world);
    void buildAdditiveVertexLit(World& world);
    void buildPixelLit(World& world);
    void buildDepth(World& world);
    void buildLighting(World& world);
    void buildCombined(World& world);
    // What both lighting techniques share: the maps and colours, compiled from perpixel.sh
    // with the given entries and the options of the maps.
    SubPass& buildLit(World& world, std::unique_ptr<Technique>& slot, const ProgramEntries& entries);
    bool specularLit(const World& world) const;
    void addFogConstants(const World& world, SubPass& pass) const;
    void buildEmissive(World& world);
    void buildFog(World& world);
    void setGeometryStates(Pass& pass) const;
    void setAlphaTestState(Pass& pass) const;
};

}  // namespace QEL
