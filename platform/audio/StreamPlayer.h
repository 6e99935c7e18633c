// One open music stream: its file, decoded a chunk at a time into a small queue of
// OpenAL buffers on the voice that plays it. A loop wraps inside a chunk, so the seam
// is as seamless as the file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/SoundFile.h"

namespace QEL::audio {

class StreamPlayer {
public:
    // About 0.75 s queued at 44.1 kHz: far more than the feeding thread ever sleeps.
    static constexpr int BUFFER_COUNT = 4;
    static constexpr std::size_t CHUNK_FRAMES = 8192;

    StreamPlayer(std::unique_ptr<SoundFile> file, bool looping);
    ~StreamPlayer();
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    void setLooping(bool loop) { looping = loop; }

    // Plays from the beginning of the file on the voice's source, or, while the file is
    // still being decoded, as soon as service() finds it ready. False when the file
    // yields no sound.
    bool start(unsigned source);
    // Refills the buffers the source has played, and restarts it if it ran dry. False
    // once a stream that does not loop has played to its end, or its file turned out to
    // hold no sound.
    bool service();
    // Stops the source and takes the buffers back from it.
    void stop();

private:
    bool begin();
    // Decodes the next chunk into `buffer`; false when there is nothing left.
    bool fill(unsigned buffer);
    std::size_t decode(std::int16_t* out, std::size_t frames);
    void queueFreshBuffers();

    std::unique_ptr<SoundFile> file;
    bool looping;
    unsigned source = 0;
    bool started = false;  // false while the source waits for the file's decoding
    bool atEnd = false;
    std::array<unsigned, BUFFER_COUNT> buffers{};
    std::vector<unsigned> idleBuffers;
    std::vector<std::int16_t> pcm;
};

}  // namespace QEL::audio
