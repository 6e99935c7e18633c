/*
 * Plays samples and streams through OpenAL sources, under one mutex shared by the callers and a
 * periodic worker. init opens an output, creates the voices and starts the worker; a play call
 * then claims a voice, sets up its source and returns a channel by which later calls find it. The
 * worker keeps streams fed and, when no device opened, also mixes and discards the sound in real
 * time. close stops the worker before it tears down the voices, samples, streams and output, and
 * init begins with a close of its own.
 */
#include "platform/audio/OpenALBackend.h"

#include <AL/al.h>

#include <algorithm>
#include <climits>

#include "platform/audio/OpenALSoft.h"
#if QEL_OPENAL_SOFT
#include "platform/audio/ReverbMapping.h"
#endif

namespace QEL::audio {

namespace {

using namespace std::chrono_literals;

constexpr auto WORKER_PERIOD = 10ms;
// Streams are refilled between blocks, so a block bounds how far the mix runs before the next
// refill: 1024 frames are about 23 ms at 44100 Hz.
constexpr int RENDER_BLOCK_FRAMES = 1024;
// A silent output that fell behind (the process was stopped) skips what it missed.
constexpr auto MAX_CATCH_UP = 250ms;

// The engine's world is left-handed; OpenAL's is right-handed with the same x and y.
void setSourceVector(ALuint source, ALenum parameter, const Vec3& v)
{
    alSource3f(source, parameter, v.x, v.y, -v.z);
}

ALint sourceState(ALuint source)
{
    // A failed query leaves this value alone, so such a source counts as not sounding.
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// A paused voice counts as sounding, so the pool is not told that it has finished.
bool isSounding(const Voice& voice)
{
    const ALint state = sourceState(voice.source);
    return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

OpenALBackend::OpenALBackend(Target target) : target(target) {}

OpenALBackend::~OpenALBackend()
{
    close();
}

bool OpenALBackend::setOutput(int outputType)
{
    return outputType == OUTPUT_SYSTEM;
}

// The list is built anew on each call, so an index is checked against the devices present at that
// moment.
std::vector<std::string> OpenALBackend::drivers() const
{
    if (target == Target::loopback)
        return {LOOPBACK_DRIVER_NAME};
    return AlOutput::deviceNames();
}

int OpenALBackend::numDrivers()
{
    return static_cast<int>(drivers().size());
}

std::string OpenALBackend::driverName(int driver)
{
    const std::vector<std::string> names = drivers();
    return driver >= 0 && driver < static_cast<int>(names.size()) ? names[driver] : std::string();
}

unsigned OpenALBackend::driverCaps(int driver)
{
    const std::vector<std::string> names = drivers();
    if (driver < 0 || driver >= static_cast<int>(names.size()))
        return 0;
    // OpenAL positions every mono voice; the reverb comes with the EFX extension.
    return CAPS_HARDWARE | (AlOutput::efxAvailable(names[driver]) ? CAPS_REVERB_V3 : 0u);
}

// Only records the choice; the device is opened by the next init.
bool OpenALBackend::setDriver(int driver)
{
    if (driver < 0 || driver >= numDrivers())
        return false;
    selectedDriver = driver;
    return true;
}

// OpenAL chooses its own mixer.
bool OpenALBackend::setMixer(int mixer)
{
    return mixer == MIXER_AUTODETECT;
}

bool OpenALBackend::init(int mixRate, int maxChannels, unsigned)
{
    // close takes the mutex itself, and the mutex is not recursive, so this must come before the
    // lock. It also means that an init which then fails leaves the sound closed.
    close();
    std::lock_guard lock(mutex);
    if (mixRate <= 0) {
        report("sound cannot be mixed at " + std::to_string(mixRate) + " Hz");
        return false;
    }
    // At least one voice is asked for, even when maxChannels is zero or negative.
    const int voiceCount = std::clamp(maxChannels, 1, VoicePool::MAX_VOICES);
    output = openOutput(mixRate, voiceCount);
    if (!output)
        return false;
    createVoices(voiceCount);
    // The master volume may have been set before there was a context, or may come from an earlier
    // init, so the stored gain is applied here.
    alListenerf(AL_GAIN, masterGain);
#if QEL_OPENAL_SOFT
    // Nobody hears the silent output, so it goes without reverb. It must: with OpenAL Soft
    // 1.19 an effect slot changed while this layer's thread mixes a loopback device
    // corrupts the heap (a crash in one start of a few).
    if (output->hasEfx() && !silent)
        reverb = ReverbSlot::create();
#endif
    startWorker();
    return true;
}

// The system target tries the chosen device and falls back to a loopback marked silent, which the
// worker mixes. The loopback target goes straight to the second step with silent still false, so
// its mix advances only through render.
std::unique_ptr<AlOutput> OpenALBackend::openOutput(int mixRate, int voiceCount)
{
    std::string error;
    if (target == Target::systemDevice) {
        const std::vector<std::string> names = drivers();
        // The device list can have shrunk since setDriver, so the index is checked again.
        const std::string name = selectedDriver < static_cast<int>(names.size()) ? names[selectedDriver] : "";
        if (auto device = AlOutput::openDevice(name, mixRate, voiceCount, error))
            return device;
        report(error + "; the game runs without sound");
        silent = true;
    }
    auto loopback = AlOutput::openLoopback(mixRate, voiceCount, error);
    if (!loopback)
        report(error);
    return loopback;
}

void OpenALBackend::createVoices(int count)
{
    std::vector<unsigned> sources;
    // Clears any older error, which would otherwise be taken for a failure of the first source.
    // Creation stops at the first real failure and the pool gets what exists: if 64 are wanted and
    // 32 succeed, the layer runs with 32.
    alGetError();
    for (int i = 0; i < count; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR)
            break;
        sources.push_back(source);
    }
    if (static_cast<int>(sources.size()) < count)
        report("only " + std::to_string(sources.size()) + " of " + std::to_string(count) + " voices are available");
    voices = std::make_unique<VoicePool>(sources);
}

void OpenALBackend::close()
{
    // A tick needs the same mutex, so waiting for a running tick with the lock held would never
    // end. The worker therefore goes first.
    stopWorker();
    std::lock_guard lock(mutex);
    teardown();
}

// Expects the mutex to be held. Order matters: streams go while their sources still exist, sources
// go before the buffers because OpenAL will not delete a buffer in use, and the output goes last
// because the calls before it need its context. The master gain, selected driver and handle
// counter survive for the next init.
void OpenALBackend::teardown()
{
    streams.clear();
    if (voices) {
        for (Voice& voice : voices->all()) {
            alSourceStop(voice.source);
            alDeleteSources(1, &voice.source);
        }
        voices.reset();
    }
    for (auto& [handle, sample] : samples)
        alDeleteBuffers(1, &sample.buffer);
    samples.clear();
#if QEL_OPENAL_SOFT
    reverb.reset();  // after the sources, which hold on to the slot
#endif
    output.reset();
    silent = false;
}

SampleHandle OpenALBackend::sampleLoad(const std::string& file, unsigned mode)
{
    std::lock_guard lock(mutex);
    if (!output) {
        report("sound is not initialised: \"" + file + "\" is not loaded");
        return 0;
    }
    std::string error;
    // A 3-D sample is asked for as mono, because OpenAL positions mono buffers only.
    const auto sound = SoundFile::open(file, (mode & HW3D) != 0, error);
    if (!sound) {
        report(error);
        return 0;
    }
    // A sample needs all its sound at once, and a file still being decoded has none to give yet.
    if (sound->decoding()) {
        report("sound file \"" + file + "\" is decoded in the background and can only be played as music");
        return 0;
    }
    const std::vector<std::int16_t> pcm = sound->readAll();
    // OpenAL takes the size in bytes as an int, which limits a sample to 1073741823 values, about
    // 3.4 hours of stereo at 44100 Hz.
    if (pcm.empty() || pcm.size() > INT_MAX / sizeof(std::int16_t)) {
        report("sound file \"" + file + (pcm.empty() ? "\" holds no sound" : "\" is too long for a sample"));
        return 0;
    }
    ALuint buffer = 0;
    // Clearing the old error lets the one check below cover both the creation and the filling of
    // the buffer.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, sound->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), sound->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        report("OpenAL refused the sound of \"" + file + "\"");
        return 0;
    }
    // Samples and streams draw from one counter, so the handle of one does not find the other.
    const SampleHandle handle = nextHandle++;
    samples[handle] = Sample{.buffer = buffer, .mode = mode};
    return handle;
}

// Looping is copied to the source when a sound starts, so a change here reaches later plays and
// leaves voices already sounding as they are.
bool OpenALBackend::sampleSetMode(SampleHandle handle, unsigned mode)
{
    std::lock_guard lock(mutex);
    const auto found = samples.find(handle);
    if (found == samples.end())
        return false;
    found->second.mode = (found->second.mode & HW3D) | (mode & (LOOP_OFF | LOOP_NORMAL));
    return true;
}

bool OpenALBackend::sampleSetMinMaxDistance(SampleHandle handle, float minimum, float maximum)
{
    std::lock_guard lock(mutex);
    const auto found = samples.find(handle);
    // The comparisons are written negated so that NaN is refused too. A minimum of zero is also
    // refused. Accepted distances take effect at the next play.
    if (found == samples.end() || !(minimum > 0.0f) || !(maximum >= minimum))
        return false;
    found->second.minDistance = minimum;
    found->second.maxDistance = maximum;
    return true;
}

bool OpenALBackend::sampleFree(SampleHandle handle)
{
    std::lock_guard lock(mutex);
    const auto found = samples.find(handle);
    // A sample can exist only between init and close, and so do the voices, so finding one means
    // the pool is there.
    if (found == samples.end())
        return false;
    // OpenAL keeps a buffer while a source holds it.
    for (Voice& voice : voices->all())
        if (voice.use == Voice::Use::sample && voice.sample == handle)
            release(voice);
    alDeleteBuffers(1, &found->second.buffer);
    samples.erase(found);
    return true;
}

StreamHandle OpenALBackend::streamOpen(const std::string& file, unsigned mode)
{
    std::lock_guard lock(mutex);
    if (!output) {
        report("sound is not initialised: \"" + file + "\" is not opened");
        return 0;
    }
    std::string error;
    // Streams are not positioned, so the file keeps its stereo. Unlike a sample, a file still
    // being decoded is accepted here.
    auto sound = SoundFile::open(file, false, error);
    if (!sound) {
        report(error);
        return 0;
    }
    const StreamHandle handle = nextHandle++;
    streams[handle].player = std::make_unique<StreamPlayer>(std::move(sound), (mode & LOOP_NORMAL) != 0);
    return handle;
}

bool OpenALBackend::streamSetMode(StreamHandle handle, unsigned mode)
{
    std::lock_guard lock(mutex);
    const auto found = streams.find(handle);
    if (found == streams.end())
        return false;
    found->second.player->setLooping((mode & LOOP_NORMAL) != 0);
    return true;
}

Channel OpenALBackend::streamPlay(Channel channel, StreamHandle handle)
{
    std::lock_guard lock(mutex);
    const auto found = streams.find(handle);
    if (channel != FREE || found == streams.end())
        return NO_CHANNEL;
    Stream& stream = found->second;
    // A stream has a single player, so playing it again first gives up the voice it holds.
    if (Voice* playing = voices->find(stream.channel))
        release(*playing);
    Voice* voice = claimVoice(Voice::Use::stream);
    if (!voice)
        return NO_CHANNEL;
    // The worker looks up the stream by this handle, so it must be set before the lock is let go.
    voice->stream = handle;
    placeVoice(*voice, 1.0f, 1.0f);
    if (!stream.player->start(voice->source)) {
        // The voice is already marked as a stream's, so it is handed back here; otherwise the
        // worker would go on servicing it.
        voice->use = Voice::Use::idle;
        report("a music stream holds no sound");
        return NO_CHANNEL;
    }
    stream.channel = voices->channelOf(*voice);
    return stream.channel;
}

bool OpenALBackend::streamClose(StreamHandle handle)
{
    std::lock_guard lock(mutex);
    const auto found = streams.find(handle);
    if (found == streams.end())
        return false;
    // Must precede the erase: release looks up the stream by its handle and would throw if it were
    // gone.
    if (Voice* playing = voices->find(found->second.channel))
        release(*playing);
    streams.erase(found);
    return true;
}

Channel OpenALBackend::playSound(Channel channel, SampleHandle handle)
{
    std::lock_guard lock(mutex);
    const auto found = samples.find(handle);
    if (channel != FREE || found == samples.end())
        return NO_CHANNEL;
    const Sample& sample = found->second;
    Voice* voice = claimVoice(Voice::Use::sample);
    if (!voice) {
        report("every voice is busy with a looping sound or music");
        return NO_CHANNEL;
    }
    // These fields come before placeVoice, which reads is3D to choose between a positioned and a
    // plain source.
    voice->sample = handle;
    voice->looping = (sample.mode & LOOP_NORMAL) != 0;
    voice->is3D = (sample.mode & HW3D) != 0;
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(sample.buffer));
    alSourcei(voice->source, AL_LOOPING, voice->looping ? AL_TRUE : AL_FALSE);
    placeVoice(*voice, sample.minDistance, sample.maxDistance);
    alSourcePlay(voice->source);
    return voices->channelOf(*voice);
}

// Returns null when there are no voices or the pool has none to give. The source is stopped before
// its buffer is detached, since OpenAL refuses to change the buffer of a playing or paused source.
Voice* OpenALBackend::claimVoice(Voice::Use use)
{
    if (!voices)
        return nullptr;
    Voice* voice = voices->claim(use, isSounding);
    if (voice) {
        alSourceStop(voice->source);
        alSourcei(voice->source, AL_BUFFER, 0);
    }
    return voice;
}

// A 3-D voice fades with distance from the listener and sends to the reverb; any other
// voice plays at the listener, unchanged.
void OpenALBackend::placeVoice(const Voice& voice, float minDistance, float maxDistance)
{
    // The source may have served another sound, so everything that sound could have changed is set
    // again. A 3-D voice stays at the world's origin until set3DAttributes moves it.
    const ALuint source = voice.source;
    alSourcei(source, AL_SOURCE_RELATIVE, voice.is3D ? AL_FALSE : AL_TRUE);
    setSourceVector(source, AL_POSITION, {});
    setSourceVector(source, AL_VELOCITY, {});
    alSourcef(source, AL_ROLLOFF_FACTOR, voice.is3D ? 1.0f : 0.0f);
    // Under OpenAL's default distance model a voice has full gain up to the minimum distance and
    // fades beyond it: with a minimum of 2, a sound 8 units away plays at 2 / (2 + 6) = 0.25.
    alSourcef(source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(source, AL_MAX_DISTANCE, maxDistance);
    alSourcef(source, AL_GAIN, 1.0f);
#if QEL_OPENAL_SOFT
    // Unplaced stereo goes straight to the left and right outputs.
    alSourcei(source, AL_DIRECT_CHANNELS_SOFT, voice.is3D ? AL_FALSE : AL_TRUE);
    if (output->hasEfx()) {
        // The send is written for a dry voice too, because its source may still be linked to the
        // slot from an earlier 3-D sound.
        const ALint slot = voice.is3D && reverb ? static_cast<ALint>(reverb->slot()) : AL_EFFECTSLOT_NULL;
        alSource3i(source, AL_AUXILIARY_SEND_FILTER, slot, 0, AL_FILTER_NULL);
    }
#endif
}

// Frees the voice for another sound. A stream's source is stopped by its player, so the stream
// must still be in the map; a sample's source also lets go of its buffer, which sampleFree relies
// on before deleting it.
void OpenALBackend::release(Voice& voice)
{
    if (voice.use == Voice::Use::stream) {
        streams.at(voice.stream).player->stop();
    } else {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
    }
    voice.use = Voice::Use::idle;
}

bool OpenALBackend::setPaused(Channel channel, bool paused)
{
    std::lock_guard lock(mutex);
    // Pausing all channels covers samples only; music plays on unless its own channel is paused.
    if (channel == ALL_CHANNELS && voices) {
        for (Voice& voice : voices->all())
            if (voice.use == Voice::Use::sample)
                pauseVoice(voice, paused);
        return true;
    }
    Voice* voice = voices ? voices->find(channel) : nullptr;
    if (!voice)
        return false;
    pauseVoice(*voice, paused);
    return true;
}

void OpenALBackend::pauseVoice(Voice& voice, bool paused)
{
    // A sound that has ended stays ended: only a paused voice resumes.
    const ALint state = sourceState(voice.source);
    if (paused && state == AL_PLAYING)
        alSourcePause(voice.source);
    // The state is checked because alSourcePlay on a source that is already playing would start it
    // again from the beginning.
    if (!paused && state == AL_PAUSED)
        alSourcePlay(voice.source);
}

bool OpenALBackend::setVolume(Channel channel, int volume)
{
    std::lock_guard lock(mutex);
    Voice* voice = voices ? voices->find(channel) : nullptr;
    if (!voice)
        return false;
    // Out-of-range volumes are clamped, so VOLUME_MAX and anything above give a gain of 1 and
    // negatives give 0. The cast keeps the division from being done in integers.
    alSourcef(voice->source, AL_GAIN, static_cast<float>(std::clamp(volume, 0, VOLUME_MAX)) / VOLUME_MAX);
    return true;
}

bool OpenALBackend::set3DAttributes(Channel channel, const Vec3& position, const Vec3& velocity)
{
    std::lock_guard lock(mutex);
    Voice* voice = voices ? voices->find(channel) : nullptr;
    // A plain voice is placed relative to the listener, so a position would move it away from
    // there.
    if (!voice || !voice->is3D)
        return false;
    setSourceVector(voice->source, AL_POSITION, position);
    setSourceVector(voice->source, AL_VELOCITY, velocity);
    return true;
}

bool OpenALBackend::stopSound(Channel channel)
{
    std::lock_guard lock(mutex);
    Voice* voice = voices ? voices->find(channel) : nullptr;
    if (!voice)
        return false;
    // A stream stopped this way stays open; only its voice is given up.
    release(*voice);
    return true;
}

void OpenALBackend::setListenerAttributes(const Vec3& position, const Vec3& velocity, const Vec3& forward,
                                          const Vec3& up)
{
    std::lock_guard lock(mutex);
    // Without an output there is no context to receive the values, and unlike the master volume
    // they are not kept for the next init.
    if (!output)
        return;
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, -velocity.z);
    // OpenAL takes the forward vector and then the up vector in one array; both have z negated to
    // match the positions.
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

bool OpenALBackend::setReverbProperties(const ReverbProperties& properties)
{
#if QEL_OPENAL_SOFT
    std::lock_guard lock(mutex);
    // There is no reverb before init, on the silent output, or where the device lacks EFX.
    if (!reverb)
        return false;
    reverb->apply(toEfxReverb(properties));
    return true;
#else
    (void)properties;
    return false;
#endif
}

// OpenAL applies every change as it is made; nothing waits for a frame's update.
void OpenALBackend::update() {}

// The listener's gain scales everything the context mixes.
void OpenALBackend::setMasterVolume(int volume)
{
    std::lock_guard lock(mutex);
    masterGain = static_cast<float>(std::clamp(volume, 0, VOLUME_MAX)) / VOLUME_MAX;
    if (output)
        alListenerf(AL_GAIN, masterGain);
}

void OpenALBackend::render(float* interleaved, int frames)
{
    std::lock_guard lock(mutex);
    if (!output) {
        std::fill_n(interleaved, static_cast<std::size_t>(std::max(frames, 0)) * 2, 0.0f);
        return;
    }
    // A request for 2500 frames is mixed as 1024, 1024 and 452, with streams refilled before each
    // block so that a long request does not run them dry. A zero or negative count mixes nothing.
    for (int done = 0; done < frames;) {
        const int block = std::min(RENDER_BLOCK_FRAMES, frames - done);
        serviceStreams();
        output->render(interleaved + static_cast<std::size_t>(done) * 2, block);
        done += block;
    }
}

// Expects the mutex to be held. A player whose service returns false has finished, and its voice
// becomes free for another sound.
void OpenALBackend::serviceStreams()
{
    if (!voices)
        return;
    for (Voice& voice : voices->all()) {
        if (voice.use == Voice::Use::stream && !streams.at(voice.stream).player->service())
            voice.use = Voice::Use::idle;
    }
}

void OpenALBackend::startWorker()
{
    // lastMix lives inside the task, so each init starts a fresh clock and time spent closed is
    // not mixed.
    worker = std::make_unique<PeriodicTask>(
        WORKER_PERIOD, [this, lastMix = std::chrono::steady_clock::now()]() mutable { workerTick(lastMix); });
}

void OpenALBackend::stopWorker()
{
    worker.reset();
}

void OpenALBackend::workerTick(std::chrono::steady_clock::time_point& lastMix)
{
    std::lock_guard lock(mutex);
    serviceStreams();
    // With a device, or on the loopback target, feeding the streams is all the worker does; the
    // mix is driven elsewhere.
    if (!silent)
        return;
    // Without a device the mix still advances in real time, so sounds end and voices
    // free up as they would when heard.
    const auto now = std::chrono::steady_clock::now();
    // After a stop of 3 seconds only the last 250 ms are mixed, which is 11025 frames at 44100 Hz.
    if (now - lastMix > MAX_CATCH_UP)
        lastMix = now - MAX_CATCH_UP;
    const int frames = static_cast<int>(std::chrono::duration<double>(now - lastMix).count() * output->mixRate());
    if (frames <= 0)
        return;
    // Moves on by the whole frames mixed rather than to now, so the fraction is carried over:
    // 10.01 ms at 44100 Hz is 441.441 frames, of which 441 are mixed and the rest counts towards
    // the next tick. Otherwise the mix would slowly fall behind real time.
    lastMix += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(frames) / output->mixRate()));
    discarded.resize(static_cast<std::size_t>(frames) * 2);
    output->render(discarded.data(), frames);
}

}  // namespace QEL::audio
