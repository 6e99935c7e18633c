/*
 * Holds the one shared, writable size, 640 x 480 until changed.
 */
#include "graphics/BackBufferSize.h"

namespace QEL {

BackBufferSize& backBufferSize()
{
    static BackBufferSize size;
    return size;
}

}  // namespace QEL
