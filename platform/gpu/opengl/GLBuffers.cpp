#include "platform/gpu/opengl/GLBuffers.h"

#include <vector>

namespace QEL::gpu::gl {

namespace {

GLenum bufferUsage(const BufferDesc& desc)
{
    return (desc.usage & usage::Dynamic) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
}

// A dynamic buffer is locked every frame and keeps its bytes beside GL's; a static one is
// locked while it is filled, so a second copy of every level's geometry would only take
// memory: its locks read the range back from GL instead.
BufferStorage::Holding holdingFor(const BufferDesc& desc)
{
    return (desc.usage & usage::Dynamic) != 0 ? BufferStorage::Holding::Kept : BufferStorage::Holding::Passing;
}

}  // namespace

GLBufferObject::GLBufferObject(std::shared_ptr<GLShared> shared, BufferDesc desc, const void* owner, Contents contents)
    : shared(std::move(shared)),
      description(desc),
      storage(desc.length, holdingFor(desc)),
      owner(owner),
      contents(contents)
{
    this->shared->activate();
    glGenBuffers(1, &buffer);
    const GLenum target = bindForTransfer(GL_COPY_WRITE_BUFFER);
    // A new buffer reads as zeros, whichever store it has.
    const std::vector<uint8_t> zeros(storage.kept() ? 0 : desc.length);
    glBufferData(target, desc.length, storage.kept() ? storage.bytes().data() : zeros.data(), bufferUsage(desc));
}

GLBufferObject::~GLBufferObject()
{
    if (shared->observer)
        shared->observer->released(owner);
    if (!shared->activate())
        return;
    shared->cache.forgetBuffer(buffer);
    glDeleteBuffers(1, &buffer);
}

Result GLBufferObject::lock(uint32_t offset, uint32_t size, void*& data, uint32_t flags)
{
    const Result result = storage.lock(offset, size, flags, data);
    if (failed(result))
        return result;
    discardOnUnlock = (flags & lock::Discard) != 0 && (description.usage & usage::Dynamic) != 0;
    if (!storage.kept() && shared->activate()) {
        const GLenum target = bindForTransfer(GL_COPY_READ_BUFFER);
        shared->flavour->readBuffer(target, storage.lastLockOffset(), storage.lastLockSize(), data);
    }
    return result;
}

Result GLBufferObject::unlock()
{
    if (!storage.isLocked())
        return Result::InvalidCall;
    if (!storage.lastLockWasReadOnly() && shared->activate())
        send();
    return storage.unlock();
}

void GLBufferObject::send()
{
    const GLenum target = bindForTransfer(GL_COPY_WRITE_BUFFER);
    if (discardOnUnlock) {
        // A fresh store, so the draw still reading the old contents does not stall us.
        glBufferData(target, description.length, storage.bytes().data(), bufferUsage(description));
    } else {
        glBufferSubData(target, storage.lastLockOffset(), storage.lastLockSize(), storage.lockedBytes());
    }
}

GLenum GLBufferObject::bindForTransfer(GLenum copyTarget)
{
    // WebGL takes a buffer as indices only if it never was bound anywhere else, so index
    // data moves through the element binding, which the state shadow keeps in step with
    // the vertex array it belongs to.
    if (contents == Contents::Indices) {
        shared->cache.bindElementBuffer(buffer);
        return GL_ELEMENT_ARRAY_BUFFER;
    }
    // Vertex data moves through a copy target, so the array binding that drawing relies
    // on stays as it is.
    glBindBuffer(copyTarget, buffer);
    return copyTarget;
}

}  // namespace QEL::gpu::gl
