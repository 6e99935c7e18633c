// Turns the millibel reverb record into the linear gains and ranges of an EFX reverb.
#pragma once

#include <AL/efx-presets.h>

#include "platform/audio/ReverbProperties.h"

namespace QEL::audio {

// Every value is clamped into the range the effect accepts. The EFX density follows
// the environment size (a room of 16^(1/3) m or more is fully dense), scaled by the
// record's density percentage, and the diffusion by its diffusion percentage.
EFXEAXREVERBPROPERTIES toEfxReverb(const ReverbProperties& properties);

}  // namespace QEL::audio
