#include "sound/SoundChannel.h"

#include <cmath>

#include "platform/audio/Audio.h"
#include "sound/SoundVectors.h"

namespace QEL {

namespace {

// One more than the loudest volume: the layer plays it unchanged.
constexpr int START_VOLUME = 256;

}  // namespace

SoundChannel startChannel(audio::Channel channel, bool is3D)
{
    audio::setPaused(channel, false);
    audio::setVolume(channel, START_VOLUME);
    return {is3D, channel};
}

int volumeByte(float v)
{
    // Computed in float, as the volume always was; fmod keeps huge values defined.
    const float whole = std::trunc(v * 255.0f);
    if (!std::isfinite(whole))
        return 0;
    const float low = std::fmod(whole, 256.0f);
    return static_cast<int>(low < 0.0f ? low + 256.0f : low);
}

void SoundChannel::setVolume(float v) const
{
    audio::setVolume(channel, volumeByte(v));
}

void SoundChannel::setPosition(const Vector3& position) const
{
    if (is3D)
        audio::set3DAttributes(channel, toAudio(position), {});
}

void SoundChannel::stop() const
{
    audio::stopSound(channel);
}

}  // namespace QEL
