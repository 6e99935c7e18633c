/*
 * Creates vertex streams through the current device and keeps their sizes in step, whichever of
 * addStream and setVertexCount is called first.
 */
#include "graphics/VertexBufferArray.h"

#include "core/Exception.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"

namespace QEL {

void VertexBufferArray::uploadAll(Renderable* owner)
{
    for (auto& buffer : buffers)
        buffer->upload(owner, this);
}

void VertexBufferArray::addStream(const VertexElement& element)
{
    RenderDevice* device = currentDevice();
    if (find(element) != nullptr || device == nullptr)
        return;
    std::unique_ptr<VertexBuffer> buffer(device->createVertexBuffer(element));
    // Dropping a null result here keeps it out of the list, whose entries find and uploadAll
    // dereference unchecked.
    if (!buffer)
        return;
    if (vertexCount != 0)
        buffer->setCount(vertexCount);
    buffers.push_back(std::move(buffer));
}

VertexBuffer* VertexBufferArray::find(const VertexElement& element) const
{
    for (auto& buffer : buffers)
        if (buffer->element == element)
            return buffer.get();
    return nullptr;
}

void VertexBufferArray::setVertexCount(int n)
{
    // Zero means not yet set, so setting 0 leaves the count open for a later call; once it is 100,
    // even a second request for 100 throws.
    if (vertexCount != 0)
        throw Exception("QEL Graphics (VertexBufferArray)", "Cannot resize vertex buffer",
                        "It's not possible to change the number of vertices in a vertex buffer Array.");
    vertexCount = n;
    for (auto& buffer : buffers)
        buffer->setCount(n);
}

}  // namespace QEL
