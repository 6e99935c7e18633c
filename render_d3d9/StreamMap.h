#pragma once

#include <memory>

#include "graphics/StreamMap.h"
#include "platform/gpu/Device.h"

namespace QEL::d3d9 {

// A stream map as a device vertex declaration: element i is read from stream i at offset 0.
class StreamMap : public QEL::StreamMap {
public:
    ~StreamMap() override;

    // Replaces the declaration; throws "Building failed" when the device refuses it.
    void build() override;

    // Null until built.
    gpu::VertexDeclaration* declaration() const { return declaration_.get(); }

private:
    void release();

    std::unique_ptr<gpu::VertexDeclaration> declaration_;
};

// The device element of engine element `element` in stream `stream`.
gpu::VertexElement deviceElement(const VertexElement& element, int stream);

}  // namespace QEL::d3d9
