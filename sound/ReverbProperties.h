// The reverb record the sound system takes, and the four rooms the game uses.
#pragma once

#include "platform/audio/ReverbPresets.h"
#include "platform/audio/ReverbProperties.h"

namespace QEL {

using ReverbProperties = audio::ReverbProperties;

using audio::REVERB_PRESET_AUDITORIUM;
using audio::REVERB_PRESET_CAVE;
using audio::REVERB_PRESET_ROOM;
using audio::REVERB_PRESET_SEWERPIPE;

}  // namespace QEL
