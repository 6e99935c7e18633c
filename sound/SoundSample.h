#pragma once

#include <string>

#include "platform/audio/Types.h"
#include "sound/SoundChannel.h"

namespace QEL {

class SoundSystem;

// A sound effect held in memory, played as often as wanted. It owns its handle: it
// moves but does not copy, and frees the sound when destroyed.
struct SoundSample {
    bool is3D = false;
    audio::SampleHandle handle = 0;  // 0: nothing loaded, or the load failed

    SoundSample() = default;
    ~SoundSample();
    SoundSample(SoundSample&& other) noexcept;
    SoundSample& operator=(SoundSample&& other) noexcept;
    SoundSample(const SoundSample&) = delete;
    SoundSample& operator=(const SoundSample&) = delete;

    // A 3-D sample only when wanted and the system has positional sound. A file that
    // cannot be read leaves the sample empty and silent; the reason goes to the debug log.
    void load(const SoundSystem& system, const std::string& fileName, bool want3D);
    void setLoop(bool loop);
    // 3-D samples only: full volume within `minimum`, fading to a quarter at 4 × minimum.
    void setDistances(float minimum);
    // Starts at full volume; a 3-D sample starts at the origin.
    SoundChannel play();

private:
    void release();
};

}  // namespace QEL
