#pragma once

#include <cstdint>
#include <vector>

#include "graphics/DeviceObject.h"
#include "graphics/VertexElement.h"

namespace QEL {

class Renderable;
class VertexBufferArray;

// One vertex stream in system memory: `count` vertices of one element. The render module
// copies it to the device in upload.
class VertexBuffer : public DeviceObject {
public:
    explicit VertexBuffer(const VertexElement& element = {}) : element(element) {}

    // Copies the data to the device; called by Renderable::build through the array.
    virtual bool upload(Renderable* owner, VertexBufferArray* array) = 0;

    // Resizes to n vertices with the stride of the element; previous contents are dropped.
    void setCount(int n);

    uint8_t* bytes() { return data.data(); }
    const uint8_t* bytes() const { return data.data(); }

    int count = 0;
    int stride = 0;
    VertexElement element;
    std::vector<uint8_t> data;  // count * stride bytes
};

}  // namespace QEL
