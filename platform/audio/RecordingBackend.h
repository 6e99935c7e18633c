// A backend without sound for tests: it writes every call, with its arguments, as one
// line of text and answers from a driver list the test sets. Handles and channels are
// numbered from 1 in the order they are given out.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/Backend.h"

namespace QEL::audio {

class RecordingBackend : public Backend {
public:
    struct Driver {
        std::string name;
        unsigned caps = 0;
    };

    explicit RecordingBackend(std::vector<Driver> drivers = {});

    // One line per call, for example "setVolume(1, 255)".
    const std::vector<std::string>& calls() const { return log; }
    void clearCalls() { log.clear(); }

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
    template <typename... Arguments>
    void record(const char* call, const Arguments&... arguments);

    std::vector<Driver> drivers;
    std::vector<std::string> log;
    std::uint32_t nextHandle = 1;
    Channel nextChannel = 1;
};

}  // namespace QEL::audio
