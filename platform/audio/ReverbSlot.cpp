/*
 * Owns one auxiliary effect slot and one reverb effect, from creation to deletion. Creation
 * settles which of two effect types the context accepts, and that choice decides which parameter
 * set each later apply writes. Parameters go to the effect object first and reach the slot when
 * the effect is attached again. The context that made the objects must be current for every call,
 * the destructor included.
 */
#include "platform/audio/ReverbSlot.h"

#include <AL/al.h>
#include <AL/efx.h>

namespace QEL::audio {

namespace {

bool setEffectType(ALuint effect, ALint type)
{
    // Discards an error left by earlier calls; otherwise the check below could blame this type for
    // it.
    alGetError();
    alEffecti(effect, AL_EFFECT_TYPE, type);
    return alGetError() == AL_NO_ERROR;
}

}  // namespace

std::unique_ptr<ReverbSlot> ReverbSlot::create()
{
    ALuint slot = 0;
    ALuint effect = 0;
    // Clears any older error so that the checks below concern only these calls. The slot is made
    // before the effect, and each failure deletes what already exists before returning null.
    alGetError();
    alGenAuxiliaryEffectSlots(1, &slot);
    if (alGetError() != AL_NO_ERROR)
        return nullptr;
    alGenEffects(1, &effect);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteAuxiliaryEffectSlots(1, &slot);
        return nullptr;
    }
    // The richer type is tried first. The standard one is requested only after a refusal, so a
    // successful first choice is never replaced.
    const bool extended = setEffectType(effect, AL_EFFECT_EAXREVERB);
    if (!extended && !setEffectType(effect, AL_EFFECT_REVERB)) {
        alDeleteEffects(1, &effect);
        alDeleteAuxiliaryEffectSlots(1, &slot);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. From here the destructor is
    // responsible for both objects.
    return std::unique_ptr<ReverbSlot>(new ReverbSlot(slot, effect, extended));
}

ReverbSlot::ReverbSlot(unsigned slotId, unsigned effectId, bool extended)
    : slotId(slotId), effectId(effectId), extended(extended)
{}

ReverbSlot::~ReverbSlot()
{
    // Empties the slot before its effect goes away. Sources must have dropped their sends to the
    // slot by now, since OpenAL refuses to delete a slot that is in use.
    alAuxiliaryEffectSloti(slotId, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    alDeleteEffects(1, &effectId);
    alDeleteAuxiliaryEffectSlots(1, &slotId);
}

// Setting parameters alone changes nothing audible, so the slot receives the finished set in one
// step instead of passing through half-updated mixtures.
void ReverbSlot::apply(const EFXEAXREVERBPROPERTIES& reverb)
{
    if (extended)
        applyExtended(reverb);
    else
        applyStandard(reverb);
    // A slot holds a copy of its effect: it must be given the effect again to hear changes.
    alAuxiliaryEffectSloti(slotId, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effectId));
}

// OpenAL rejects an out-of-range value and the parameter keeps its former one, so the record
// should come from toEfxReverb, which clamps. The two pans are three-float vectors and need the fv
// call.
void ReverbSlot::applyExtended(const EFXEAXREVERBPROPERTIES& r)
{
    alEffectf(effectId, AL_EAXREVERB_DENSITY, r.flDensity);
    alEffectf(effectId, AL_EAXREVERB_DIFFUSION, r.flDiffusion);
    alEffectf(effectId, AL_EAXREVERB_GAIN, r.flGain);
    alEffectf(effectId, AL_EAXREVERB_GAINHF, r.flGainHF);
    alEffectf(effectId, AL_EAXREVERB_GAINLF, r.flGainLF);
    alEffectf(effectId, AL_EAXREVERB_DECAY_TIME, r.flDecayTime);
    alEffectf(effectId, AL_EAXREVERB_DECAY_HFRATIO, r.flDecayHFRatio);
    alEffectf(effectId, AL_EAXREVERB_DECAY_LFRATIO, r.flDecayLFRatio);
    alEffectf(effectId, AL_EAXREVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
    alEffectf(effectId, AL_EAXREVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
    alEffectfv(effectId, AL_EAXREVERB_REFLECTIONS_PAN, r.flReflectionsPan);
    alEffectf(effectId, AL_EAXREVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
    alEffectf(effectId, AL_EAXREVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
    alEffectfv(effectId, AL_EAXREVERB_LATE_REVERB_PAN, r.flLateReverbPan);
    alEffectf(effectId, AL_EAXREVERB_ECHO_TIME, r.flEchoTime);
    alEffectf(effectId, AL_EAXREVERB_ECHO_DEPTH, r.flEchoDepth);
    alEffectf(effectId, AL_EAXREVERB_MODULATION_TIME, r.flModulationTime);
    alEffectf(effectId, AL_EAXREVERB_MODULATION_DEPTH, r.flModulationDepth);
    alEffectf(effectId, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
    alEffectf(effectId, AL_EAXREVERB_HFREFERENCE, r.flHFReference);
    alEffectf(effectId, AL_EAXREVERB_LFREFERENCE, r.flLFReference);
    alEffectf(effectId, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
    // An integer switch, hence alEffecti instead of alEffectf.
    alEffecti(effectId, AL_EAXREVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
}

// The standard effect has its own parameter constants, so the AL_EAXREVERB ones cannot be shared.
// Ten fields have no place here and are dropped: low-frequency gain and decay ratio, both pans,
// echo, modulation and the two reference frequencies.
void ReverbSlot::applyStandard(const EFXEAXREVERBPROPERTIES& r)
{
    alEffectf(effectId, AL_REVERB_DENSITY, r.flDensity);
    alEffectf(effectId, AL_REVERB_DIFFUSION, r.flDiffusion);
    alEffectf(effectId, AL_REVERB_GAIN, r.flGain);
    alEffectf(effectId, AL_REVERB_GAINHF, r.flGainHF);
    alEffectf(effectId, AL_REVERB_DECAY_TIME, r.flDecayTime);
    alEffectf(effectId, AL_REVERB_DECAY_HFRATIO, r.flDecayHFRatio);
    alEffectf(effectId, AL_REVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
    alEffectf(effectId, AL_REVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
    alEffectf(effectId, AL_REVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
    alEffectf(effectId, AL_REVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
    alEffectf(effectId, AL_REVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
    alEffectf(effectId, AL_REVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
    alEffecti(effectId, AL_REVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
}

}  // namespace QEL::audio
