#include "platform/gpu/opengl/GLBuffers.h"

namespace QEL::gpu::gl {

namespace {

GLenum bufferUsage(const BufferDesc& desc) {
    return (desc.usage & usage::Dynamic) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
}

}  // namespace

GLBufferObject::GLBufferObject(std::shared_ptr<GLShared> shared, BufferDesc desc, const void* owner)
    : shared(std::move(shared)), description(desc), storage(desc.length), owner(owner) {
    this->shared->activate();
    glGenBuffers(1, &buffer);
    // Uploads use the copy target, so the bindings that drawing relies on stay as they are.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, desc.length, storage.bytes().data(), bufferUsage(desc));
}

GLBufferObject::~GLBufferObject() {
    if (shared->observer) shared->observer->released(owner);
    if (!shared->activate()) return;
    shared->cache.forgetBuffer(buffer);
    glDeleteBuffers(1, &buffer);
}

Result GLBufferObject::lock(uint32_t offset, uint32_t size, void*& data, uint32_t flags) {
    const Result result = storage.lock(offset, size, flags, data);
    if (succeeded(result)) discardOnUnlock = (flags & lock::Discard) != 0 && (description.usage & usage::Dynamic) != 0;
    return result;
}

Result GLBufferObject::unlock() {
    const Result result = storage.unlock();
    if (failed(result) || storage.lastLockWasReadOnly() || !shared->activate()) return result;
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    if (discardOnUnlock) {
        // A fresh store, so the draw still reading the old contents does not stall us.
        glBufferData(GL_COPY_WRITE_BUFFER, description.length, storage.bytes().data(), bufferUsage(description));
    } else {
        glBufferSubData(GL_COPY_WRITE_BUFFER, storage.lastLockOffset(), storage.lastLockSize(),
                        storage.bytes().data() + storage.lastLockOffset());
    }
    return result;
}

}  // namespace QEL::gpu::gl
