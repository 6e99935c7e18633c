#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace QEL {

class ShaderConstant;
class SubPass;
class WorldObject;
struct WorldLight;

// The constants of the per-light technique that the World sets for each object and light,
// looked up in its programs once, when the material is built.
struct PerLightConstants {
    explicit PerLightConstants(SubPass& pass);

    // Gives the constants the light's values and appends them to the object's overrides.
    void addFor(WorldObject& object, const WorldLight& light) const;

    ShaderConstant* world;
    ShaderConstant* worldInverse;
    ShaderConstant* lightPosition;
    ShaderConstant* radius;
    ShaderConstant* lightColour;
};

// The constants of the one-pass technique that the World sets for each draw of an object:
// up to LightsPerDraw lights, and whether they follow the object's first draw.
struct CombinedLightConstants {
    // Sixteen: a further draw adds its lights on top of a frame that the first draw has
    // already saturated and fogged, so it is kept for objects that rare.
    static constexpr size_t LightsPerDraw = 16;

    explicit CombinedLightConstants(SubPass& pass);

    // Sets the object's overrides (replacing any) to draw it with `lights` (at most
    // LightsPerDraw); `later` when an earlier draw of the object laid down its other lights.
    void setFor(WorldObject& object, std::span<WorldLight* const> lights, bool later) const;

    ShaderConstant* world;
    ShaderConstant* lightCount;
    ShaderConstant* laterLights;
    std::array<ShaderConstant*, LightsPerDraw> lightPositions;
    std::array<ShaderConstant*, LightsPerDraw> lightColours;
};

}  // namespace QEL
