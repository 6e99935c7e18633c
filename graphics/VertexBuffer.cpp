/*
 * Sizes zero-filled vertex storage from the element: 10 vertices of Float3 give a stride of 12 and
 * 120 bytes.
 */
#include "graphics/VertexBuffer.h"

#include <cassert>
#include <cstddef>

namespace QEL {

void VertexBuffer::setCount(int n)
{
    assert(n >= 0);
    count = n;
    stride = element.sizeInBytes();
    data.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(stride), 0);
}

}  // namespace QEL
