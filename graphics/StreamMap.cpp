/*
 * Appends vertex elements in call order, which fixes the stream each is read from.
 */
#include "graphics/StreamMap.h"

namespace QEL {

bool StreamMap::addElement(const VertexElement& element)
{
    if (elementCount >= MaxElements)
        return false;
    elements[elementCount++] = element;
    return true;
}

}  // namespace QEL
