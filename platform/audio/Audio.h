// The sound layer: positional samples, music streams, listener and environmental reverb,
// shaped after the flat calls of the sound library the engine was designed around. Real
// work is done by the installed Backend: OpenAL Soft (a device or its loopback), the
// browser's OpenAL (without reverb) or the recording backend of tests. Failed calls
// return 0, -1 or false and change nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/audio/ReverbProperties.h"
#include "platform/audio/Types.h"

namespace QEL::audio {

bool setOutput(int outputType);
int getNumDrivers();
std::string getDriverName(int driver);
unsigned getDriverCaps(int driver);
bool setDriver(int driver);
bool setMixer(int mixer);
// Opens the chosen driver with maxChannels voices. Without a usable device the output
// falls back to silence and every other call but the reverb keeps working.
bool init(int mixRate, int maxChannels, unsigned flags);
void close();

// WAV or MP3; a 3-D sample (HW3D) is mono, a stereo file is mixed down for it.
SampleHandle sampleLoad(const std::string& file, unsigned mode);
bool sampleSetMode(SampleHandle sample, unsigned mode);
// Full volume up to the minimum distance, then minimum / distance, constant beyond
// the maximum distance.
bool sampleSetMinMaxDistance(SampleHandle sample, float minimum, float maximum);
bool sampleFree(SampleHandle sample);

// Music decoded in chunks while it plays, by the layer's own periodic work. In the
// browser the whole file is first decoded in the background; play starts once it is.
StreamHandle streamOpen(const std::string& file, unsigned mode);
bool streamSetMode(StreamHandle stream, unsigned mode);
Channel streamPlay(Channel channel, StreamHandle stream);
bool streamClose(StreamHandle stream);

// FREE takes an idle voice or, when all are busy, the oldest voice playing a
// non-looping sample. A channel whose voice has since been reused is stale: calls on it
// do nothing and return false.
Channel playSound(Channel channel, SampleHandle sample);
// ALL_CHANNELS pauses or resumes every sample; music streams go on.
bool setPaused(Channel channel, bool paused);
bool setVolume(Channel channel, int volume);
bool set3DAttributes(Channel channel, const Vec3& position, const Vec3& velocity);
bool stopSound(Channel channel);

void listenerSetAttributes(const Vec3& position, const Vec3& velocity, const Vec3& forward, const Vec3& up);
bool reverbSetProperties(const ReverbProperties& properties);
void update();
// The level of the whole mix, 0 to VOLUME_MAX (unchanged), kept across init and close.
void setMasterVolume(int volume);

// Where the installed backend writes the reason for failures (see Backend).
void setDiagnostics(std::function<void(const std::string&)> sink);

}  // namespace QEL::audio
