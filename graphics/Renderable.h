#pragma once

#include <cstdint>
#include <vector>

#include "graphics/DeviceObject.h"
#include "graphics/VertexBufferArray.h"

namespace QEL {

class StreamMap;

enum PrimitiveType : int32_t {
    PointList = 0,
    LineList = 1,
    LineStrip = 2,
    TriangleList = 3,
    TriangleStrip = 4,
    TriangleFan = 5,
};

// One drawable mesh: vertex streams, 32-bit indices and a primitive type. Fill it in the
// order setIndexCount, vertices.setVertexCount, vertices.addStream per element,
// vertices.find per element to write the data, then build.
class Renderable : public DeviceObject {
public:
    explicit Renderable(int dynamic = 0) : dynamic(dynamic) {}

    // Uploads every vertex stream; the module extends it to upload the indices.
    virtual void build();
    virtual void drawPrimitives(StreamMap* map, int count) = 0;

    // Sets the index count once; throws "Cannot resize index buffer" when already non-zero.
    void setIndexCount(int n);
    int primitiveCount() const;
    // count -1 draws all primitives; other counts are clamped to 0..primitiveCount.
    void draw(StreamMap* map, int count);

    VertexBufferArray vertices;
    int primitiveType = TriangleList;
    int indexCount = 0;
    std::vector<uint32_t> indices;
    int dynamic = 0;
};

}  // namespace QEL
