#pragma once

#include "core/Vector3.h"
#include "platform/audio/Types.h"

namespace QEL {

// One playing voice, as a play operation returned it. Copies name the same voice; once
// the voice has been given to another sound, every call on the channel does nothing.
struct SoundChannel {
    bool is3D = false;
    audio::Channel channel = audio::NO_CHANNEL;

    // v in 0..1 becomes 0..255; outside that range the low 8 bits of v × 255 wrap.
    void setVolume(float v) const;
    void setPosition(const Vector3& position) const;
    void stop() const;
};

// Unpauses a voice that has just been given a sound and sets it to full volume.
SoundChannel startChannel(audio::Channel channel, bool is3D);

// The 0..255 volume sent for v: the low 8 bits of the integer part of v × 255.
int volumeByte(float v);

}  // namespace QEL
