#pragma once

#include <array>
#include <cstdint>

#include "core/Vector4.h"
#include "graphics/DeviceObject.h"
#include "graphics/RenderStates.h"

namespace QEL {

// Rasteriser, depth, blending, fog and stencil states (indices in RenderStates.h). Each
// entry has a "set" flag that, once on, stays on; apply (module) sends flagged entries only.
class RenderStateSet : public DeviceObject {
public:
    static constexpr int StateCount = RenderState::Count;

    virtual void apply() = 0;

    void setState(int index, uint32_t value);
    // Stores the colour packed as 0xAARRGGBB.
    void setColourState(int index, const Vector4& colour);
    // Stores the float's bits (fog start/end/density, point sizes, depth bias).
    void setFloatState(int index, float value);

    uint32_t value(int index) const { return values.at(index); }
    bool isSet(int index) const { return flags.at(index); }

private:
    std::array<uint32_t, StateCount> values{};
    std::array<bool, StateCount> flags{};
};

}  // namespace QEL
