/*
 * Translates one reverb record field by field into the EFX structure, without calling OpenAL.
 * Levels pass through a millibel conversion, pans are shortened where needed, and the remaining
 * numbers are clamped directly. The environment number is not read, and of the flags only the
 * high-frequency limit has an effect.
 */
#include "platform/audio/ReverbMapping.h"

#include <AL/efx.h>

#include <algorithm>
#include <cmath>

namespace QEL::audio {

namespace {

// EFX rejects pan vectors longer than 1.
void copyPan(const float (&from)[3], float (&to)[3])
{
    // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8), keeping its direction. Shorter vectors,
    // zero included, pass unchanged, so there is no division by zero.
    const float length = std::sqrt(from[0] * from[0] + from[1] * from[1] + from[2] * from[2]);
    const float scale = length > 1.0f ? 1.0f / length : 1.0f;
    for (int i = 0; i < 3; ++i)
        to[i] = from[i] * scale;
}

// The bounds are linear gains, not millibels, and apply after the conversion: -1000 mB becomes
// 0.3162 before it is compared with them.
float gainWithin(float millibels, float low, float high)
{
    return std::clamp(millibelsToGain(millibels), low, high);
}

}  // namespace

EFXEAXREVERBPROPERTIES toEfxReverb(const ReverbProperties& p)
{
    EFXEAXREVERBPROPERTIES e{};
    const float size = p.environmentSize;
    // A size of 1.9 gives 6.859 / 16 = 0.43 at 100 percent. The default size of 7.5 gives 26.4 and
    // is held at the maximum.
    e.flDensity =
        std::clamp(size * size * size / 16.0f * p.density / 100.0f, AL_EAXREVERB_MIN_DENSITY, AL_EAXREVERB_MAX_DENSITY);
    // Combines a 0..1 factor with a percentage: 0.8 at 100 percent stays 0.8.
    e.flDiffusion = std::clamp(p.environmentDiffusion * p.diffusion / 100.0f, AL_EAXREVERB_MIN_DIFFUSION,
                               AL_EAXREVERB_MAX_DIFFUSION);
    e.flGain = gainWithin(p.room, AL_EAXREVERB_MIN_GAIN, AL_EAXREVERB_MAX_GAIN);
    e.flGainHF = gainWithin(p.roomHF, AL_EAXREVERB_MIN_GAINHF, AL_EAXREVERB_MAX_GAINHF);
    e.flGainLF = gainWithin(p.roomLF, AL_EAXREVERB_MIN_GAINLF, AL_EAXREVERB_MAX_GAINLF);
    e.flDecayTime = std::clamp(p.decayTime, AL_EAXREVERB_MIN_DECAY_TIME, AL_EAXREVERB_MAX_DECAY_TIME);
    e.flDecayHFRatio = std::clamp(p.decayHFRatio, AL_EAXREVERB_MIN_DECAY_HFRATIO, AL_EAXREVERB_MAX_DECAY_HFRATIO);
    e.flDecayLFRatio = std::clamp(p.decayLFRatio, AL_EAXREVERB_MIN_DECAY_LFRATIO, AL_EAXREVERB_MAX_DECAY_LFRATIO);
    // Relative to the overall gain above, so it may exceed 1: 429 mB gives about 1.64. The late
    // reverb gain works the same way.
    e.flReflectionsGain =
        gainWithin(p.reflections, AL_EAXREVERB_MIN_REFLECTIONS_GAIN, AL_EAXREVERB_MAX_REFLECTIONS_GAIN);
    e.flReflectionsDelay =
        std::clamp(p.reflectionsDelay, AL_EAXREVERB_MIN_REFLECTIONS_DELAY, AL_EAXREVERB_MAX_REFLECTIONS_DELAY);
    copyPan(p.reflectionsPan, e.flReflectionsPan);
    e.flLateReverbGain = gainWithin(p.reverb, AL_EAXREVERB_MIN_LATE_REVERB_GAIN, AL_EAXREVERB_MAX_LATE_REVERB_GAIN);
    e.flLateReverbDelay =
        std::clamp(p.reverbDelay, AL_EAXREVERB_MIN_LATE_REVERB_DELAY, AL_EAXREVERB_MAX_LATE_REVERB_DELAY);
    copyPan(p.reverbPan, e.flLateReverbPan);
    e.flEchoTime = std::clamp(p.echoTime, AL_EAXREVERB_MIN_ECHO_TIME, AL_EAXREVERB_MAX_ECHO_TIME);
    e.flEchoDepth = std::clamp(p.echoDepth, AL_EAXREVERB_MIN_ECHO_DEPTH, AL_EAXREVERB_MAX_ECHO_DEPTH);
    e.flModulationTime =
        std::clamp(p.modulationTime, AL_EAXREVERB_MIN_MODULATION_TIME, AL_EAXREVERB_MAX_MODULATION_TIME);
    e.flModulationDepth =
        std::clamp(p.modulationDepth, AL_EAXREVERB_MIN_MODULATION_DEPTH, AL_EAXREVERB_MAX_MODULATION_DEPTH);
    // A gain per metre: -5 mB becomes about 0.9943.
    e.flAirAbsorptionGainHF =
        gainWithin(p.airAbsorptionHF, AL_EAXREVERB_MIN_AIR_ABSORPTION_GAINHF, AL_EAXREVERB_MAX_AIR_ABSORPTION_GAINHF);
    e.flHFReference = std::clamp(p.hfReference, AL_EAXREVERB_MIN_HFREFERENCE, AL_EAXREVERB_MAX_HFREFERENCE);
    e.flLFReference = std::clamp(p.lfReference, AL_EAXREVERB_MIN_LFREFERENCE, AL_EAXREVERB_MAX_LFREFERENCE);
    e.flRoomRolloffFactor =
        std::clamp(p.roomRolloffFactor, AL_EAXREVERB_MIN_ROOM_ROLLOFF_FACTOR, AL_EAXREVERB_MAX_ROOM_ROLLOFF_FACTOR);
    // The scale flags are ignored here: a record with REVERB_SCALE_FLAGS alone gives 0, while the
    // default flags give 1.
    e.iDecayHFLimit = (p.flags & REVERB_FLAG_DECAY_HF_LIMIT) ? 1 : 0;
    return e;
}

}  // namespace QEL::audio
