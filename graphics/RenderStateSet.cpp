/*
 * Stores each render state as a raw 32-bit word, converting colours and floats before setState.
 */
#include "graphics/RenderStateSet.h"

#include "core/BitCast.h"

#include "core/MathUtil.h"

namespace QEL {

void RenderStateSet::setState(int index, uint32_t value)
{
    // A bad index throws here, before any flag changes.
    values.at(index) = value;
    flags.at(index) = true;
}

void RenderStateSet::setColourState(int index, const Vector4& colour)
{
    setState(index, toArgb(colour));
}

void RenderStateSet::setFloatState(int index, float value)
{
    setState(index, bitCast<uint32_t>(value));
}

}  // namespace QEL
