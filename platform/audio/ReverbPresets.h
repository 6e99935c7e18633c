// Four rooms as reverb records: the standard environmental presets (the levels and
// gains of OpenAL Soft's efx-presets.h in millibels), with the environment number and
// size that name each room.
#pragma once

#include "platform/audio/ReverbProperties.h"

namespace QEL::audio {

// The designated initializers must keep the order in which ReverbProperties declares its members.
// The size of 1.9 gives an EFX density of about 0.43, well short of full. The tail starts 5 ms in,
// so in the generated impulse response three of the four reflection taps fall on it.
inline constexpr ReverbProperties REVERB_PRESET_ROOM = {
    .environment = 2, .environmentSize = 1.9f, .environmentDiffusion = 1.0f,
    .room = -1000, .roomHF = -454, .roomLF = 0,
    .decayTime = 0.4f, .decayHFRatio = 0.83f, .decayLFRatio = 1.0f,
    .reflections = -1646, .reflectionsDelay = 0.002f, .reflectionsPan = {0.0f, 0.0f, 0.0f},
    .reverb = 53, .reverbDelay = 0.003f, .reverbPan = {0.0f, 0.0f, 0.0f},
    .echoTime = 0.25f, .echoDepth = 0.0f, .modulationTime = 0.25f, .modulationDepth = 0.0f,
    .airAbsorptionHF = -5.0f, .hfReference = 5000.0f, .lfReference = 250.0f, .roomRolloffFactor = 0.0f,
    .diffusion = 100.0f, .density = 100.0f, .flags = REVERB_SCALE_FLAGS | REVERB_FLAG_DECAY_HF_LIMIT};

// The longest decay of the four: with 50 ms of delays the impulse response lasts 4.37 s, still
// under MAX_SECONDS. The highs fade sooner, in 4.32 × 0.59, about 2.55 s.
inline constexpr ReverbProperties REVERB_PRESET_AUDITORIUM = {
    .environment = 6, .environmentSize = 21.6f, .environmentDiffusion = 1.0f,
    .room = -1000, .roomHF = -476, .roomLF = 0,
    .decayTime = 4.32f, .decayHFRatio = 0.59f, .decayLFRatio = 1.0f,
    .reflections = -789, .reflectionsDelay = 0.02f, .reflectionsPan = {0.0f, 0.0f, 0.0f},
    .reverb = -289, .reverbDelay = 0.03f, .reverbPan = {0.0f, 0.0f, 0.0f},
    .echoTime = 0.25f, .echoDepth = 0.0f, .modulationTime = 0.25f, .modulationDepth = 0.0f,
    .airAbsorptionHF = -5.0f, .hfReference = 5000.0f, .lfReference = 250.0f, .roomRolloffFactor = 0.0f,
    .diffusion = 100.0f, .density = 100.0f, .flags = REVERB_SCALE_FLAGS | REVERB_FLAG_DECAY_HF_LIMIT};

// The only room here whose highs outlast the lows: 2.91 × 1.3 is about 3.78 s. The high-frequency
// limit flag is left out, so the effect does not shorten that time, and a roomHF of 0 leaves the
// highs at full level.
inline constexpr ReverbProperties REVERB_PRESET_CAVE = {
    .environment = 8, .environmentSize = 14.6f, .environmentDiffusion = 1.0f,
    .room = -1000, .roomHF = 0, .roomLF = 0,
    .decayTime = 2.91f, .decayHFRatio = 1.3f, .decayLFRatio = 1.0f,
    .reflections = -602, .reflectionsDelay = 0.015f, .reflectionsPan = {0.0f, 0.0f, 0.0f},
    .reverb = -302, .reverbDelay = 0.022f, .reverbPan = {0.0f, 0.0f, 0.0f},
    .echoTime = 0.25f, .echoDepth = 0.0f, .modulationTime = 0.25f, .modulationDepth = 0.0f,
    .airAbsorptionHF = -5.0f, .hfReference = 5000.0f, .lfReference = 250.0f, .roomRolloffFactor = 0.0f,
    .diffusion = 100.0f, .density = 100.0f, .flags = REVERB_SCALE_FLAGS};

// Reflections and reverb are above 0 mB, gains of about 1.64 and 3.25, but the room level of -1000
// brings them down to about 0.52 and 1.03 overall. The highs die within 2.81 × 0.14, about 0.39 s,
// and the environment diffusion is the only one below 1.
inline constexpr ReverbProperties REVERB_PRESET_SEWERPIPE = {
    .environment = 21, .environmentSize = 1.7f, .environmentDiffusion = 0.8f,
    .room = -1000, .roomHF = -1000, .roomLF = 0,
    .decayTime = 2.81f, .decayHFRatio = 0.14f, .decayLFRatio = 1.0f,
    .reflections = 429, .reflectionsDelay = 0.014f, .reflectionsPan = {0.0f, 0.0f, 0.0f},
    .reverb = 1023, .reverbDelay = 0.021f, .reverbPan = {0.0f, 0.0f, 0.0f},
    .echoTime = 0.25f, .echoDepth = 0.0f, .modulationTime = 0.25f, .modulationDepth = 0.0f,
    .airAbsorptionHF = -5.0f, .hfReference = 5000.0f, .lfReference = 250.0f, .roomRolloffFactor = 0.0f,
    .diffusion = 100.0f, .density = 100.0f, .flags = REVERB_SCALE_FLAGS | REVERB_FLAG_DECAY_HF_LIMIT};

}  // namespace QEL::audio
