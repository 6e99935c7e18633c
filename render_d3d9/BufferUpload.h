#pragma once

#include <cstdint>
#include <cstring>

#include "platform/gpu/Formats.h"
#include "platform/gpu/Types.h"

namespace QEL::d3d9 {

// Batches rewritten every frame get dynamic buffers; meshes write once.
inline uint32_t bufferUsage(int dynamic)
{
    return dynamic != 0 ? gpu::usage::Dynamic : gpu::usage::WriteOnly;
}

// Locks the first `size` bytes of a vertex or index buffer, copies `data` and unlocks.
template <typename Buffer>
void copyToBuffer(Buffer& buffer, const void* data, uint32_t size)
{
    void* locked = nullptr;
    if (gpu::failed(buffer.lock(0, size, locked, 0)))
        return;
    std::memcpy(locked, data, size);
    buffer.unlock();
}

}  // namespace QEL::d3d9
