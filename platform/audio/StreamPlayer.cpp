/*
 * Feeds a file to an OpenAL source through a fixed set of buffers that circulate between
 * idleBuffers and the source's queue. start() takes the source, and begin() fills the queue and
 * plays, either at once or from a later service() if the file is still decoding. service() must
 * then be called repeatedly to keep the queue filled. A source of 0 means stopped.
 */
#include "platform/audio/StreamPlayer.h"

#include <AL/al.h>

namespace QEL::audio {

StreamPlayer::StreamPlayer(std::unique_ptr<SoundFile> soundFile, bool loop)
    : file(std::move(soundFile)), looping(loop), pcm(CHUNK_FRAMES * file->channels())
{
    alGenBuffers(BUFFER_COUNT, buffers.data());
    idleBuffers.assign(buffers.begin(), buffers.end());
}

StreamPlayer::~StreamPlayer()
{
    // OpenAL refuses to delete a buffer that is still queued on a source.
    stop();
    alDeleteBuffers(BUFFER_COUNT, buffers.data());
}

bool StreamPlayer::start(unsigned voiceSource)
{
    stop();
    source = voiceSource;
    // A source holding a static buffer refuses queued ones, so any such buffer is cleared first.
    alSourcei(source, AL_BUFFER, 0);
    return file->decoding() || begin();
}

bool StreamPlayer::begin()
{
    atEnd = !file->rewind();
    queueFreshBuffers();
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (queued == 0) {
        source = 0;
        return false;
    }
    alSourcePlay(source);
    started = true;
    return true;
}

bool StreamPlayer::service()
{
    if (source == 0)
        return false;
    if (!started)
        return file->decoding() || begin();
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        idleBuffers.push_back(buffer);
    }
    queueFreshBuffers();

    ALint state = 0;
    ALint queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // A paused source is not in the AL_STOPPED state, so it stays paused.
    if (state == AL_STOPPED && queued > 0)
        alSourcePlay(source);  // it ran dry: carry on
    return queued > 0;
}

void StreamPlayer::stop()
{
    if (source == 0)
        return;
    // The source must stop first: OpenAL rejects a change of AL_BUFFER while it is playing or
    // paused.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);  // detaches the whole queue
    idleBuffers.assign(buffers.begin(), buffers.end());
    source = 0;
    started = false;
}

void StreamPlayer::queueFreshBuffers()
{
    // A buffer leaves the idle list only once it is filled and queued; when the file has ended it
    // stays there.
    while (!idleBuffers.empty() && fill(idleBuffers.back())) {
        alSourceQueueBuffers(source, 1, &idleBuffers.back());
        idleBuffers.pop_back();
    }
}

bool StreamPlayer::fill(unsigned buffer)
{
    const std::size_t frames = decode(pcm.data(), CHUNK_FRAMES);
    if (frames == 0)
        return false;
    const ALenum format = file->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto bytes = static_cast<ALsizei>(frames * file->channels() * sizeof(std::int16_t));
    alBufferData(buffer, format, pcm.data(), bytes, file->sampleRate());
    return true;
}

std::size_t StreamPlayer::decode(std::int16_t* out, std::size_t frames)
{
    std::size_t done = 0;
    bool justRewound = false;  // a file that gives nothing even from its start has ended
    while (done < frames && !atEnd) {
        const std::size_t got = file->read(out + done * file->channels(), frames - done);
        done += got;
        if (got > 0) {
            justRewound = false;
            continue;
        }
        // With a looping file of 5000 frames, a chunk of 8192 takes 5000, gets 0, rewinds and
        // takes 3192 more. A second empty read right after a rewind ends the stream, so an empty
        // file cannot loop here forever.
        atEnd = !looping || justRewound || !file->rewind();
        justRewound = true;
    }
    return done;
}

}  // namespace QEL::audio
