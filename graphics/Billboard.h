#pragma once

#include <cstdint>

#include "core/Vector3.h"
#include "core/Vector4.h"
#include "graphics/QuadBatch.h"

namespace QEL {

class Camera;
class ParticleRenderer;
class Pass;

// One camera-facing textured quad: a bullet's glow, a puff of an explosion, a glyph of a
// level message. Drawn, sorted far to near, by the ParticleRenderer it is added to.
class Billboard {
public:
    static constexpr uint32_t Glows = 1;  // also drawn by the glow pass

    Billboard() = default;
    Billboard(const Billboard&) = delete;
    Billboard& operator=(const Billboard&) = delete;
    // Leaves its renderer.
    virtual ~Billboard();

    // The quad around `position`, 2 * size wide, turned by `rotation` degrees in the
    // camera's right/up plane. Vertices 0-3 are the corners (-1,-1), (1,-1), (1,1), (-1,1).
    virtual void writeQuad(const Camera& camera, QuadVertex (&vertices)[4]) const;
    // Per-frame hook for billboards that animate themselves; the plain billboard is still.
    virtual void advance(float /*seconds*/) {}

    ParticleRenderer* renderer = nullptr;
    Pass* material = nullptr;  // null draws with the renderer's own pass
    uint32_t flags = 0;
    float depth = 0;  // sort key written by the renderer
    Vector3 position;
    Vector4 colour{1, 1, 1, 1};
    float size = 0;      // half the edge
    float rotation = 0;  // degrees
};

}  // namespace QEL
