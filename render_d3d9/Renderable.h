#pragma once

#include <memory>

#include "graphics/Renderable.h"
#include "platform/gpu/Device.h"

namespace QEL::d3d9 {

// A mesh with a 32-bit device index buffer. Consecutive draws of the same renderable with
// the same stream map bind streams, indices and declaration only once.
class Renderable : public QEL::Renderable {
public:
    using QEL::Renderable::Renderable;
    ~Renderable() override;

    // Uploads the vertex streams, then the indices (a renderable without indices gets no
    // index buffer and cannot be drawn).
    void build() override;
    // Throws "invalid stream map" for a null map, "Renderable not built", "Invalid stream
    // map" for an unbuilt map, and "Failed to render object" when the device refuses.
    void drawPrimitives(QEL::StreamMap* map, int count) override;

    gpu::IndexBuffer* indexBuffer() const { return indexBuffer_.get(); }

private:
    void bindStreams(const QEL::StreamMap& map, gpu::Device& d3dDevice) const;
    void issueDraw(gpu::Device& d3dDevice, int count) const;

    std::unique_ptr<gpu::IndexBuffer> indexBuffer_;
};

}  // namespace QEL::d3d9
