/*
 * Loads a sound into memory, owns its handle and starts it on channels. Whether the sample is
 * positional is settled at load and steers the later calls: setDistances() acts only on a 3-D
 * sample, and play() marks the channel accordingly.
 */
#include "sound/SoundSample.h"

#include <utility>

#include "platform/audio/Audio.h"
#include "sound/SoundSystem.h"

namespace QEL {

SoundSample::~SoundSample()
{
    release();
}

SoundSample::SoundSample(SoundSample&& other) noexcept : is3D(other.is3D), handle(std::exchange(other.handle, 0)) {}

SoundSample& SoundSample::operator=(SoundSample&& other) noexcept
{
    if (this != &other) {
        release();
        is3D = other.is3D;
        handle = std::exchange(other.handle, 0);
    }
    return *this;
}

void SoundSample::release()
{
    if (handle != 0)
        audio::sampleFree(std::exchange(handle, 0));
}

void SoundSample::load(const SoundSystem& system, const std::string& fileName, bool want3D)
{
    release();
    // Both must hold: a 3-D request on a system in plain stereo gives a 2-D sample, whose channels
    // then ignore setPosition().
    is3D = want3D && system.hasHardware();
    handle = audio::sampleLoad(fileName, is3D ? audio::HW3D | audio::LOOP_OFF : audio::LOOP_OFF);
}

void SoundSample::setLoop(bool loop)
{
    audio::sampleSetMode(handle, loop ? audio::LOOP_NORMAL : audio::LOOP_OFF);
}

void SoundSample::setDistances(float minimum)
{
    if (is3D)
        audio::sampleSetMinMaxDistance(handle, minimum, 4.0f * minimum);
}

SoundChannel SoundSample::play()
{
    const SoundChannel channel = startChannel(audio::playSound(audio::FREE, handle), is3D);
    if (is3D)
        audio::set3DAttributes(channel.channel, {}, {});
    return channel;
}

}  // namespace QEL
