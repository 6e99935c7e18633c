/*
 * Wraps one audio stream handle with move-only ownership. Moves leave 0 behind and a handle is
 * given up only through release(), so a stream is closed once.
 */
#include "sound/MusicStream.h"

#include <utility>

#include "platform/audio/Audio.h"

namespace QEL {

MusicStream::~MusicStream()
{
    release();
}

MusicStream::MusicStream(MusicStream&& other) noexcept : handle(std::exchange(other.handle, 0)) {}

MusicStream& MusicStream::operator=(MusicStream&& other) noexcept
{
    if (this != &other) {
        release();
        handle = std::exchange(other.handle, 0);
    }
    return *this;
}

void MusicStream::release()
{
    // The handle is zeroed as it is passed on, so a second release() does nothing.
    if (handle != 0)
        audio::streamClose(std::exchange(handle, 0));
}

void MusicStream::open(const std::string& fileName)
{
    release();
    handle = audio::streamOpen(fileName, audio::LOOP_OFF);
}

void MusicStream::setLoop(bool loop)
{
    audio::streamSetMode(handle, loop ? audio::LOOP_NORMAL : audio::LOOP_OFF);
}

SoundChannel MusicStream::play()
{
    return startChannel(audio::streamPlay(audio::FREE, handle), false);
}

}  // namespace QEL
