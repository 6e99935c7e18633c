/*
 * Builds a quad in the camera's plane, and takes the billboard off its renderer on destruction.
 */
#include "graphics/Billboard.h"

#include <cmath>

#include "collision/Camera.h"
#include "core/MathUtil.h"
#include "graphics/ParticleRenderer.h"

namespace QEL {

Billboard::~Billboard()
{
    if (renderer != nullptr)
        renderer->remove(this);
}

void Billboard::writeQuad(const Camera& camera, QuadVertex (&vertices)[4]) const
{
    float angle = rotation * PI / 180.0f;
    float c = std::cos(angle), s = std::sin(angle);
    // At rotation 0 (c = 1, s = 0) the corners are (-1, -1), (1, -1), (1, 1), (-1, 1), so with
    // unit camera axes size is half the side length.
    const float offsets[4][2] = {{s - c, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, c - s}};
    const float texCoords[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    uint32_t packed = toArgb(colour);
    for (int i = 0; i < 4; ++i) {
        Vector3 offset = offsets[i][0] * camera.right + offsets[i][1] * camera.up;
        vertices[i] = {position + size * offset, packed, texCoords[i][0], texCoords[i][1]};
    }
}

}  // namespace QEL
