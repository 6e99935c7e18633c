/*
 * Forwards the flat sound calls to one backend, which is looked up again on each call: the one
 * given to setBackend, or the process-wide OpenAL backend when there is none. The only state held
 * here is that choice; samples, streams, channels and volumes are the backend's business. A handle
 * or channel must therefore go back to the backend that issued it, and replacing the backend
 * carries nothing over.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/Backend.h"
#include "platform/audio/OpenALBackend.h"

namespace QEL::audio {

namespace {

// Not owned: an installed backend must stay alive until it is replaced or null is set.
Backend* installed = nullptr;

Backend& systemBackend()
{
    // Constructed on the first call that finds nothing installed, so installing a backend before
    // any other call avoids creating this one. It then lives until the program exits.
    static OpenALBackend openal(OpenALBackend::Target::systemDevice);
    return openal;
}

Backend& backend()
{
    return installed ? *installed : systemBackend();
}

}  // namespace

void setBackend(Backend* replacement)
{
    // Only the pointer changes: the previous backend is neither closed nor deleted, and null
    // returns to the system backend.
    installed = replacement;
}

bool setOutput(int outputType)
{
    return backend().setOutput(outputType);
}
int getNumDrivers()
{
    return backend().numDrivers();
}
std::string getDriverName(int driver)
{
    return backend().driverName(driver);
}
unsigned getDriverCaps(int driver)
{
    return backend().driverCaps(driver);
}
bool setDriver(int driver)
{
    return backend().setDriver(driver);
}
bool setMixer(int mixer)
{
    return backend().setMixer(mixer);
}
bool init(int mixRate, int maxChannels, unsigned flags)
{
    return backend().init(mixRate, maxChannels, flags);
}
void close()
{
    backend().close();
}

SampleHandle sampleLoad(const std::string& file, unsigned mode)
{
    return backend().sampleLoad(file, mode);
}
bool sampleSetMode(SampleHandle sample, unsigned mode)
{
    return backend().sampleSetMode(sample, mode);
}
bool sampleSetMinMaxDistance(SampleHandle sample, float minimum, float maximum)
{
    return backend().sampleSetMinMaxDistance(sample, minimum, maximum);
}
bool sampleFree(SampleHandle sample)
{
    return backend().sampleFree(sample);
}

StreamHandle streamOpen(const std::string& file, unsigned mode)
{
    return backend().streamOpen(file, mode);
}
bool streamSetMode(StreamHandle stream, unsigned mode)
{
    return backend().streamSetMode(stream, mode);
}
Channel streamPlay(Channel channel, StreamHandle stream)
{
    // The channel returned here is the value that setPaused, setVolume and stopSound pass back to
    // the backend.
    return backend().streamPlay(channel, stream);
}
bool streamClose(StreamHandle stream)
{
    return backend().streamClose(stream);
}

Channel playSound(Channel channel, SampleHandle sample)
{
    return backend().playSound(channel, sample);
}
bool setPaused(Channel channel, bool paused)
{
    return backend().setPaused(channel, paused);
}
bool setVolume(Channel channel, int volume)
{
    return backend().setVolume(channel, volume);
}
bool set3DAttributes(Channel channel, const Vec3& position, const Vec3& velocity)
{
    return backend().set3DAttributes(channel, position, velocity);
}
bool stopSound(Channel channel)
{
    return backend().stopSound(channel);
}

void listenerSetAttributes(const Vec3& position, const Vec3& velocity, const Vec3& forward, const Vec3& up)
{
    backend().setListenerAttributes(position, velocity, forward, up);
}
bool reverbSetProperties(const ReverbProperties& properties)
{
    return backend().setReverbProperties(properties);
}
void update()
{
    backend().update();
}
void setMasterVolume(int volume)
{
    backend().setMasterVolume(volume);
}

void setDiagnostics(std::function<void(const std::string&)> sink)
{
    // The sink goes to the backend in use at this moment; one installed later does not receive it
    // from here.
    backend().setDiagnostics(std::move(sink));
}

}  // namespace QEL::audio
