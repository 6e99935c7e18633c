#pragma once

#include <memory>

#include "graphics/VertexBuffer.h"
#include "platform/gpu/Device.h"

namespace QEL::d3d9 {

// One vertex stream with its device buffer, made at the first upload and reused after.
class VertexBuffer : public QEL::VertexBuffer {
public:
    using QEL::VertexBuffer::VertexBuffer;

    // Copies the vertices; a buffer the device refuses stays null. Always true.
    bool upload(QEL::Renderable* owner, VertexBufferArray* array) override;

    // Null until the first upload of a non-empty stream.
    gpu::VertexBuffer* deviceBuffer() const { return deviceBuffer_.get(); }

private:
    std::unique_ptr<gpu::VertexBuffer> deviceBuffer_;
};

}  // namespace QEL::d3d9
