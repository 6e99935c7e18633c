#pragma once

#include <memory>
#include <vector>

#include "graphics/VertexBuffer.h"

namespace QEL {

// The vertex streams of one Renderable: at most one buffer per distinct element, all with
// the same vertex count, in the order they were added.
class VertexBufferArray {
public:
    VertexBufferArray() = default;
    VertexBufferArray(const VertexBufferArray&) = delete;
    VertexBufferArray& operator=(const VertexBufferArray&) = delete;
    virtual ~VertexBufferArray() = default;

    // Calls upload (owner, this) on every buffer in order.
    virtual void uploadAll(Renderable* owner);

    // Adds a buffer made by the current device unless one with an equal element exists
    // (or there is no device). It is sized at once when the vertex count is already set.
    void addStream(const VertexElement& element);
    VertexBuffer* find(const VertexElement& element) const;

    // Sets the vertex count once and sizes the buffers added so far; throws "Cannot resize
    // vertex buffer" when the count is already non-zero.
    void setVertexCount(int n);

    int vertexCount = 0;
    std::vector<std::unique_ptr<VertexBuffer>> buffers;
};

}  // namespace QEL
