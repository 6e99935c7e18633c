#pragma once

#include <string>

#include "platform/audio/Types.h"
#include "sound/SoundChannel.h"

namespace QEL {

// A music file played while it is read. It owns its handle: it moves but does not copy,
// and closes the stream when destroyed.
struct MusicStream {
    audio::StreamHandle handle = 0;  // 0: nothing open, or the open failed

    MusicStream() = default;
    ~MusicStream();
    MusicStream(MusicStream&& other) noexcept;
    MusicStream& operator=(MusicStream&& other) noexcept;
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Opens without looping. A file that cannot be read leaves the stream empty and
    // silent; the reason goes to the debug log.
    void open(const std::string& fileName);
    void setLoop(bool loop);
    // From the beginning, at full volume, unplaced.
    SoundChannel play();

private:
    void release();
};

}  // namespace QEL
