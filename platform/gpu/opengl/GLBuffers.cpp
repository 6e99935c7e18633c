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

GLBufferObject::GLBufferObject(std::shared_ptr<GLShared> shared, BufferDesc desc, const void* owner)
    : shared(std::move(shared)), description(desc), storage(desc.length, holdingFor(desc)), owner(owner)
{
    this->shared->activate();
    glGenBuffers(1, &buffer);
    // Uploads use the copy target, so the bindings that drawing relies on stay as they are.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    // A new buffer reads as zeros, whichever store it has.
    const std::vector<uint8_t> zeros(storage.kept() ? 0 : desc.length);
    glBufferData(GL_COPY_WRITE_BUFFER, desc.length, storage.kept() ? storage.bytes().data() : zeros.data(),
                 bufferUsage(desc));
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
        glBindBuffer(GL_COPY_READ_BUFFER, buffer);
        shared->flavour->readBuffer(GL_COPY_READ_BUFFER, storage.lastLockOffset(), storage.lastLockSize(), data);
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
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    if (discardOnUnlock) {
        // A fresh store, so the draw still reading the old contents does not stall us.
        glBufferData(GL_COPY_WRITE_BUFFER, description.length, storage.bytes().data(), bufferUsage(description));
    } else {
        glBufferSubData(GL_COPY_WRITE_BUFFER, storage.lastLockOffset(), storage.lastLockSize(), storage.lockedBytes());
    }
}

}  // namespace QEL::gpu::gl
