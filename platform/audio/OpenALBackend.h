// The backend on OpenAL Soft: its devices are the drivers, samples are OpenAL buffers,
// voices are sources, 3-D voices send to one EFX reverb, and streams are fed by the
// backend's own periodic task. On the loopback target nothing is heard: the caller
// renders the mix with render(). The system target falls back to a silent loopback
// output, mixed in real time and thrown away, without reverb, when no device opens.
// On the browser's OpenAL the same backend runs without reverb or loopback.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AlOutput.h"
#include "platform/audio/Backend.h"
#include "platform/audio/PeriodicTask.h"
#include "platform/audio/OpenALSoft.h"
#if QEL_OPENAL_SOFT
#include "platform/audio/ReverbSlot.h"
#endif
#include "platform/audio/StreamPlayer.h"
#include "platform/audio/VoicePool.h"

namespace QEL::audio {

class OpenALBackend : public Backend {
public:
    enum class Target { systemDevice, loopback };

    // The loopback target's one driver.
    static constexpr const char* LOOPBACK_DRIVER_NAME = "OpenAL Soft loopback";

    explicit OpenALBackend(Target target);
    ~OpenALBackend() override;

    // Loopback target: mixes the next `frames` stereo frames (two floats each) into
    // `interleaved`, feeding the playing streams as the mix advances. Silence before init.
    void render(float* interleaved, int frames);

    bool setOutput(int outputType) override;
    int numDrivers() override;
    std::string driverName(int driver) override;
    unsigned driverCaps(int driver) override;
    bool setDriver(int driver) override;
    bool setMixer(int mixer) override;
    bool init(int mixRate, int maxChannels, unsigned flags) override;
    void close() override;

    SampleHandle sampleLoad(const std::string& file, unsigned mode) override;
    bool sampleSetMode(SampleHandle sample, unsigned mode) override;
    bool sampleSetMinMaxDistance(SampleHandle sample, float minimum, float maximum) override;
    bool sampleFree(SampleHandle sample) override;

    StreamHandle streamOpen(const std::string& file, unsigned mode) override;
    bool streamSetMode(StreamHandle stream, unsigned mode) override;
    Channel streamPlay(Channel channel, StreamHandle stream) override;
    bool streamClose(StreamHandle stream) override;

    Channel playSound(Channel channel, SampleHandle sample) override;
    bool setPaused(Channel channel, bool paused) override;
    bool setVolume(Channel channel, int volume) override;
    bool set3DAttributes(Channel channel, const Vec3& position, const Vec3& velocity) override;
    bool stopSound(Channel channel) override;

    void setListenerAttributes(const Vec3& position, const Vec3& velocity, const Vec3& forward,
                               const Vec3& up) override;
    bool setReverbProperties(const ReverbProperties& properties) override;
    void update() override;
    void setMasterVolume(int volume) override;

private:
    struct Sample {
        unsigned buffer = 0;
        unsigned mode = LOOP_OFF;
        float minDistance = 1.0f;
        float maxDistance = 1.0e9f;
    };
    struct Stream {
        std::unique_ptr<StreamPlayer> player;
        Channel channel = NO_CHANNEL;
    };

    std::vector<std::string> drivers() const;
    std::unique_ptr<AlOutput> openOutput(int mixRate, int voices);
    void createVoices(int count);
    void teardown();

    Voice* claimVoice(Voice::Use use);
    void placeVoice(const Voice& voice, float minDistance, float maxDistance);
    void release(Voice& voice);
    void pauseVoice(Voice& voice, bool paused);
    void serviceStreams();

    void startWorker();
    void stopWorker();
    void workerTick(std::chrono::steady_clock::time_point& lastMix);

    const Target target;
    int selectedDriver = 0;
    bool silent = false;  // system target without a device: the loopback mix is discarded

    std::mutex mutex;  // guards everything below against the worker thread
    std::unique_ptr<AlOutput> output;
    std::unique_ptr<VoicePool> voices;
#if QEL_OPENAL_SOFT
    std::unique_ptr<ReverbSlot> reverb;
#endif
    float masterGain = 1;
    std::map<SampleHandle, Sample> samples;
    std::map<StreamHandle, Stream> streams;
    std::uint32_t nextHandle = 1;  // never reused, so a handle kept past close stays stale
    std::vector<float> discarded;

    std::unique_ptr<PeriodicTask> worker;
};

}  // namespace QEL::audio
