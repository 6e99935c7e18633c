// Vertex and index buffers on GL buffer objects; locks hand out system memory (a kept copy
// of a dynamic buffer, the locked range of a static one) and an unlock sends the range.
#pragma once

#include "platform/gpu/LevelStorage.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/opengl/GLShared.h"

#include <memory>

namespace QEL::gpu::gl {

class GLBufferObject {
public:
    enum class Contents { Vertices, Indices };

    // `owner` is the buffer the device knows, which it unbinds when this goes away.
    GLBufferObject(std::shared_ptr<GLShared> shared, BufferDesc desc, const void* owner, Contents contents);
    ~GLBufferObject();
    GLBufferObject(const GLBufferObject&) = delete;
    GLBufferObject& operator=(const GLBufferObject&) = delete;

    Result lock(uint32_t offset, uint32_t size, void*& data, uint32_t flags);
    Result unlock();
    GLuint name() const { return buffer; }
    const BufferDesc& desc() const { return description; }

private:
    void send();
    // Binds the buffer for an upload or read-back and gives the target it is bound to.
    GLenum bindForTransfer(GLenum copyTarget);

    std::shared_ptr<GLShared> shared;
    BufferDesc description;
    BufferStorage storage;
    const void* owner;
    Contents contents;
    GLuint buffer = 0;
    bool discardOnUnlock = false;
};

// A vertex or index buffer: both are one GL buffer object behind their own interface.
template <class Interface, GLBufferObject::Contents contents>
class GLBuffer final : public Interface {
public:
    GLBuffer(std::shared_ptr<GLShared> shared, BufferDesc desc) : object(std::move(shared), desc, this, contents) {}
    BufferDesc desc() const override { return object.desc(); }
    Result lock(uint32_t offset, uint32_t size, void*& data, uint32_t flags) override
    {
        return object.lock(offset, size, data, flags);
    }
    Result unlock() override { return object.unlock(); }
    GLuint name() const { return object.name(); }

private:
    GLBufferObject object;
};

using GLVertexBuffer = GLBuffer<VertexBuffer, GLBufferObject::Contents::Vertices>;
using GLIndexBuffer = GLBuffer<IndexBuffer, GLBufferObject::Contents::Indices>;

}  // namespace QEL::gpu::gl
