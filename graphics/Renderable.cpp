/*
 * Holds the API-independent half of a mesh: index storage, primitive arithmetic and the clamping
 * done before a draw reaches the module's drawPrimitives.
 */
#include "graphics/Renderable.h"

#include <algorithm>
#include <cassert>

#include "core/Exception.h"

namespace QEL {

void Renderable::build()
{
    vertices.uploadAll(this);
}

void Renderable::setIndexCount(int n)
{
    // A count of 0 leaves the mesh unsized, so a later call may still set it.
    if (indexCount != 0)
        throw Exception("QEL Graphics (Renderable)", "Cannot resize index buffer",
                        "It's not possible to change the number of vertices in a vertex buffer Array.");
    assert(n >= 0);
    indexCount = n;
    indices.assign(static_cast<size_t>(n), 0);
}

int Renderable::primitiveCount() const
{
    // Seven indices give 2 triangles as a list (the odd one is dropped) but 5 as a strip or fan.
    int count = 0;
    switch (primitiveType) {
    case LineList:
        count = indexCount / 2;
        break;
    case LineStrip:
        count = indexCount - 1;
        break;
    case TriangleList:
        count = indexCount / 3;
        break;
    case TriangleStrip:
    case TriangleFan:
        count = indexCount - 2;
        break;
    default:
        break;
    }
    return std::max(count, 0);  // strips and fans of fewer than two indices draw nothing
}

void Renderable::draw(StreamMap* map, int count)
{
    int available = primitiveCount();
    // Resolved before the clamp, which would turn -1 into 0 and draw nothing.
    if (count == -1)
        count = available;
    drawPrimitives(map, std::clamp(count, 0, available));
}

}  // namespace QEL
