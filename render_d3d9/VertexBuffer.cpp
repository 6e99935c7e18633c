/*
 * Makes the device copy of a vertex stream on the first upload that has vertices and a device, and
 * refills that same buffer on later uploads.
 */
#include "render_d3d9/VertexBuffer.h"

#include "graphics/Renderable.h"
#include "render_d3d9/BufferUpload.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::d3d9 {

bool VertexBuffer::upload(QEL::Renderable* owner, VertexBufferArray*)
{
    gpu::Device* d3dDevice = device();
    if (count == 0 || !d3dDevice)
        return true;
    const auto length = static_cast<uint32_t>(count * stride);
    if (!deviceBuffer_)
        d3dDevice->createVertexBuffer(length, bufferUsage(owner != nullptr ? owner->dynamic : 0), gpu::Pool::Default,
                                      deviceBuffer_);
    // Still null when creation failed, and the copy is then skipped.
    if (deviceBuffer_)
        copyToBuffer(*deviceBuffer_, bytes(), length);
    return true;
}

}  // namespace QEL::d3d9
