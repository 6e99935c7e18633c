#pragma once

#include <vector>

#include "core/EntityPlacement.h"
#include "graphics/Light.h"

namespace QEL {

class Renderable;
class ShaderConstant;
class StreamMap;

// One placed Renderable with its own per-draw constants and lights. Queues hold copies.
class RenderInstance {
public:
    virtual ~RenderInstance() = default;

    // Sets the world matrix, applies the override constants (vertex, then pixel), then
    // draws the renderable if there is one.
    void draw(StreamMap* map) const;

    Renderable* renderable = nullptr;  // not owned; null draws nothing
    EntityPlacement placement;
    int primitiveCount = -1;  // -1 draws all
    std::vector<Light> lights;
    std::vector<ShaderConstant*> vertexConstantOverrides;  // not owned
    std::vector<ShaderConstant*> pixelConstantOverrides;   // not owned
};

}  // namespace QEL
