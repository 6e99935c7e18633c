/*
 * Keeps one renderable whose indices are written once and whose vertices are rewritten for each
 * batch. The constructor lays out three separate streams and keeps pointers to them for setQuad.
 * Callers fill slots from 0 upwards, upload, then draw as many quads as they filled. Without a
 * renderable these calls do nothing.
 */
#include "graphics/QuadBatch.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"

namespace QEL {

const VertexElement QuadBatch::PositionElement{UsagePosition, 0, Float3};
const VertexElement QuadBatch::ColourElement{UsageColour, 0, PackedColour};
const VertexElement QuadBatch::TexCoordElement{UsageTexCoord, 0, Float2};

namespace {

template <typename T>
void put(VertexBuffer* buffer, int vertex, const T& value)
{
    // Steps by the buffer's stride but copies only the size of the value.
    std::memcpy(buffer->bytes() + static_cast<size_t>(vertex) * buffer->stride, &value, sizeof value);
}

}  // namespace

QuadBatch::QuadBatch(int capacity) : capacity_(std::max(capacity, 1))
{
    RenderDevice* device = currentDevice();
    if (device == nullptr)
        return;
    geometry.reset(device->createRenderable(1));
    if (!geometry)
        return;
    geometry->primitiveType = TriangleList;
    geometry->setIndexCount(6 * capacity_);
    for (int k = 0; k < capacity_; ++k) {
        uint32_t first = 4 * static_cast<uint32_t>(k);
        // Quad 2 starts at vertex 8 and gets indices 8, 9, 10, 8, 10, 11.
        const uint32_t quad[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
        std::memcpy(&geometry->indices[6 * static_cast<size_t>(k)], quad, sizeof quad);
    }
    geometry->vertices.setVertexCount(4 * capacity_);
    for (const VertexElement& element : {PositionElement, ColourElement, TexCoordElement})
        geometry->vertices.addStream(element);
    // Looked up once all streams are added; the streams must then stay in place, as setQuad writes
    // through these pointers.
    positions = geometry->vertices.find(PositionElement);
    colours = geometry->vertices.find(ColourElement);
    texCoords = geometry->vertices.find(TexCoordElement);
}

void QuadBatch::setQuad(int slot, const QuadVertex (&corners)[4])
{
    // A slot covers vertices 4 * slot to 4 * slot + 3, which must lie within the 4 * capacity
    // allocated.
    assert(slot >= 0 && slot < capacity_);
    if (positions == nullptr || colours == nullptr || texCoords == nullptr)
        return;
    for (int i = 0; i < 4; ++i) {
        int vertex = 4 * slot + i;
        put(positions, vertex, corners[i].position);
        put(colours, vertex, corners[i].colour);
        const float uv[2] = {corners[i].u, corners[i].v};
        put(texCoords, vertex, uv);
    }
}

void QuadBatch::upload()
{
    if (geometry)
        geometry->build();
}

void QuadBatch::draw(StreamMap* map, int quads)
{
    // The renderable counts triangles, two per quad, so 3 quads pass 6.
    if (geometry)
        geometry->draw(map, 2 * quads);
}

}  // namespace QEL
