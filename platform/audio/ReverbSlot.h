// The reverb every 3-D voice sends to: an EFX reverb effect on an auxiliary effect slot
// of the current context. The slot stays empty, adding nothing, until a first apply.
#pragma once

#include <AL/efx-presets.h>

#include <memory>

namespace QEL::audio {

class ReverbSlot {
public:
    // Null when the context cannot make the objects.
    static std::unique_ptr<ReverbSlot> create();
    ~ReverbSlot();
    ReverbSlot(const ReverbSlot&) = delete;
    ReverbSlot& operator=(const ReverbSlot&) = delete;

    unsigned slot() const { return slotId; }
    void apply(const EFXEAXREVERBPROPERTIES& reverb);

private:
    ReverbSlot(unsigned slotId, unsigned effectId, bool extended);
    void applyExtended(const EFXEAXREVERBPROPERTIES& reverb);
    void applyStandard(const EFXEAXREVERBPROPERTIES& reverb);

    unsigned slotId;
    unsigned effectId;
    bool extended;  // the effect type with echo, modulation, panning and low frequencies
};

}  // namespace QEL::audio
