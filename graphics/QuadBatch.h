#pragma once

#include <cstdint>
#include <memory>

#include "core/Vector3.h"
#include "graphics/Renderable.h"

namespace QEL {

class StreamMap;

// One corner of a screen or particle quad, in the three streams the batch holds.
struct QuadVertex {
    Vector3 position;
    uint32_t colour = 0xFFFFFFFF;  // 0xAARRGGBB
    float u = 0;
    float v = 0;
};

// A dynamic Renderable for up to `capacity` quads, rewritten and drawn in batches: quad k
// uses vertices 4k .. 4k+3 as the triangles (4k, 4k+1, 4k+2) and (4k, 4k+2, 4k+3).
class QuadBatch {
public:
    static const VertexElement PositionElement;  // usage 0, three floats
    static const VertexElement ColourElement;    // usage 10, packed colour
    static const VertexElement TexCoordElement;  // usage 5, two floats

    // Made through the current device; without one the batch holds nothing and draws nothing.
    // A capacity below 1 is taken as 1.
    explicit QuadBatch(int capacity);

    void setQuad(int slot, const QuadVertex (&corners)[4]);
    // Sends the vertices to the device (builds the renderable).
    void upload();
    // Draws the first `quads` quads.
    void draw(StreamMap* map, int quads);

    int capacity() const { return capacity_; }
    Renderable* renderable() const { return geometry.get(); }

private:
    int capacity_;
    std::unique_ptr<Renderable> geometry;
    VertexBuffer* positions = nullptr;
    VertexBuffer* colours = nullptr;
    VertexBuffer* texCoords = nullptr;
};

}  // namespace QEL
