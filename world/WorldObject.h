#pragma once

#include <vector>

#include "core/Vector3.h"
#include "core/Vector4.h"
#include "graphics/RenderInstance.h"

namespace QEL {

class Material;
struct WorldLight;

// One drawable part of an instanced scene: a placed renderable with its material and its
// box in its own space. The light lists and the visible flag hold one frame's results.
class WorldObject : public RenderInstance {
public:
    Material* material = nullptr;  // not owned
    Vector3 boundsMin;
    Vector3 boundsMax;
    bool enabled = true;  // a disabled object is never visible
    std::vector<WorldLight*> assignedLights;
    bool visible = false;
};

// A point light of the World, reaching `radius` world units.
struct WorldLight {
    Vector3 position;
    Vector4 colour{1, 1, 1, 1};
    float radius = 0;
    std::vector<WorldObject*> litObjects;
    bool visible = false;
};

}  // namespace QEL
