#pragma once

#include <memory>
#include <string>

#include "core/PropertySet.h"
#include "core/Vector4.h"
#include "graphics/Technique.h"

namespace QEL {

class RenderDevice;
class TextureObject;
class World;

// One scene material turned into the techniques the World draws with, for the World's
// lighting mode. Vertex lighting gets an opaque or an additive fixed-function technique;
// per-pixel lighting gets depth, lighting, emissive and fog shader techniques (additive
// materials only the fog one). Techniques a material does not build stay null, and the
// World skips them. Fog density and colour are copied from the World when it is built.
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
    std::unique_ptr<Technique> lightingTechnique;  // per-pixel lighting
    std::unique_ptr<Technique> fogTechnique;       // per-pixel lighting
    std::unique_ptr<Technique> depthTechnique;     // per-pixel lighting
    std::unique_ptr<Technique> emissiveTechnique;  // per-pixel lighting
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

private:
    void readProperties(const PropertySet& properties);
    void buildOpaqueVertexLit(World& world);
    void buildAdditiveVertexLit(World& world);
    void buildPixelLit(World& world);
    void buildDepth(World& world);
    void buildLighting(World& world);
    void buildEmissive(World& world);
    void buildFog(World& world);
    void setGeometryStates(Pass& pass) const;
    void setAlphaTestState(Pass& pass) const;
};

}  // namespace QEL
