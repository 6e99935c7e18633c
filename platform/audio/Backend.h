// What a backend supplies to the sound layer: the output and its drivers, samples,
// streams, the voices that play them, the listener and the reverb. The layer's free
// functions (Audio.h) forward to the installed backend.
#pragma once

#include <functional>
#include <string>

#include "platform/audio/ReverbProperties.h"
#include "platform/audio/Types.h"

namespace QEL::audio {

class Backend {
public:
    virtual ~Backend() = default;

    virtual bool setOutput(int outputType) = 0;
    virtual int numDrivers() = 0;
    // Empty for an index outside the list.
    virtual std::string driverName(int driver) = 0;
    virtual unsigned driverCaps(int driver) = 0;
    virtual bool setDriver(int driver) = 0;
    virtual bool setMixer(int mixer) = 0;
    virtual bool init(int mixRate, int maxChannels, unsigned flags) = 0;
    // Stops everything and frees every sample and stream; handles become stale.
    virtual void close() = 0;

    virtual SampleHandle sampleLoad(const std::string& file, unsigned mode) = 0;
    // Changes the loop bits only; a sample stays 2-D or 3-D as it was loaded.
    virtual bool sampleSetMode(SampleHandle sample, unsigned mode) = 0;
    virtual bool sampleSetMinMaxDistance(SampleHandle sample, float minimum, float maximum) = 0;
    virtual bool sampleFree(SampleHandle sample) = 0;

    virtual StreamHandle streamOpen(const std::string& file, unsigned mode) = 0;
    virtual bool streamSetMode(StreamHandle stream, unsigned mode) = 0;
    virtual Channel streamPlay(Channel channel, StreamHandle stream) = 0;
    virtual bool streamClose(StreamHandle stream) = 0;

    virtual Channel playSound(Channel channel, SampleHandle sample) = 0;
    virtual bool setPaused(Channel channel, bool paused) = 0;
    virtual bool setVolume(Channel channel, int volume) = 0;
    virtual bool set3DAttributes(Channel channel, const Vec3& position, const Vec3& velocity) = 0;
    virtual bool stopSound(Channel channel) = 0;

    virtual void setListenerAttributes(const Vec3& position, const Vec3& velocity, const Vec3& forward,
                                       const Vec3& up) = 0;
    virtual bool setReverbProperties(const ReverbProperties& properties) = 0;
    virtual void update() = 0;
    virtual void setMasterVolume(int volume) = 0;

    // Receives a line for every failure the calls above only report by their result
    // (a missing or unreadable file, no device). Set it before init: the layer's own
    // thread may call it afterwards.
    void setDiagnostics(std::function<void(const std::string&)> sink) { diagnostics = std::move(sink); }

protected:
    void report(const std::string& message) const
    {
        if (diagnostics)
            diagnostics(message);
    }

private:
    std::function<void(const std::string&)> diagnostics;
};

// Installs a backend for the whole process. Null reinstalls the OpenAL backend on the
// system's sound output, the one in use by default. The caller keeps ownership and must
// reinstall another before destroying it.
void setBackend(Backend* replacement);

}  // namespace QEL::audio
