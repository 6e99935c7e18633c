#pragma once

#include <array>

#include "graphics/DeviceObject.h"
#include "graphics/VertexElement.h"

namespace QEL {

// The vertex layout a draw feeds to the vertex program: element i is read from stream i,
// taken from whichever buffer of the drawn Renderable holds that element.
class StreamMap : public DeviceObject {
public:
    static constexpr int MaxElements = 16;

    // Turns the elements into a device vertex declaration.
    virtual void build() = 0;

    // False, and nothing stored, when the map is full.
    bool addElement(const VertexElement& element);

    int elementCount = 0;
    std::array<VertexElement, MaxElements> elements{};
};

}  // namespace QEL
