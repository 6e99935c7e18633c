// Sound for the engine and the game: the process's sound system, samples, music streams,
// the channels they play on and the reverb records of the game's rooms. The one user of
// the platform sound layer.
#pragma once

#include "sound/MusicStream.h"
#include "sound/ReverbProperties.h"
#include "sound/SoundChannel.h"
#include "sound/SoundSample.h"
#include "sound/SoundSystem.h"
