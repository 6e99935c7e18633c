/*
 * Turns each backend call into a line of text and gives back a plausible answer without touching a
 * file or a device. The methods pass their arguments to one variadic helper, which picks a text
 * form by argument type and appends the line to the log. Answers come from the driver list or from
 * two running counters; nearly everything else simply reports success. Clearing the log leaves the
 * counters alone, so numbers go on rising through a test.
 */
#include "platform/audio/RecordingBackend.h"

#include <sstream>

namespace QEL::audio {

namespace {

void write(std::ostream& out, const Vec3& v)
{
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
void write(std::ostream& out, const std::string& text)
{
    out << '"' << text << '"';
}
void write(std::ostream& out, bool value)
{
    out << (value ? "true" : "false");
}
// Fallback for plain numbers in the stream's default format, so 1.0f is written as 1. Overload
// resolution prefers the non-template versions for vectors, strings, booleans and Hex.
template <typename Number>
void write(std::ostream& out, const Number& value)
{
    out << value;
}

// Modes and capability bits read best in hexadecimal.
struct Hex {
    unsigned value;
};
void write(std::ostream& out, const Hex& bits)
{
    // Decimal is restored because later arguments of the same call share the stream: Hex{255}
    // gives 0xff, and a 10 after it must not become a.
    out << "0x" << std::hex << bits.value << std::dec;
}

}  // namespace

RecordingBackend::RecordingBackend(std::vector<Driver> drivers) : drivers(std::move(drivers)) {}

template <typename... Arguments>
void RecordingBackend::record(const char* call, const Arguments&... arguments)
{
    std::ostringstream line;
    line << call << '(';
    // Empty before the first argument and a comma afterwards. With no arguments the fold expands
    // to nothing and the line is just "close()", which leaves this variable unused.
    [[maybe_unused]] const char* separator = "";
    ((line << separator, write(line, arguments), separator = ", "), ...);
    line << ')';
    log.push_back(line.str());
}

bool RecordingBackend::setOutput(int outputType)
{
    record("setOutput", outputType);
    return true;
}

int RecordingBackend::numDrivers()
{
    // The logged name can differ from the method's, as here; tests must compare with the string
    // given to record.
    record("getNumDrivers");
    return static_cast<int>(drivers.size());
}

std::string RecordingBackend::driverName(int driver)
{
    record("getDriverName", driver);
    // An index outside the list gives an empty name, as it gives zero caps below; the call is
    // logged either way.
    return driver >= 0 && driver < static_cast<int>(drivers.size()) ? drivers[driver].name : std::string();
}

unsigned RecordingBackend::driverCaps(int driver)
{
    record("getDriverCaps", driver);
    return driver >= 0 && driver < static_cast<int>(drivers.size()) ? drivers[driver].caps : 0u;
}

bool RecordingBackend::setDriver(int driver)
{
    record("setDriver", driver);
    return driver >= 0 && driver < static_cast<int>(drivers.size());
}

bool RecordingBackend::setMixer(int mixer)
{
    record("setMixer", mixer);
    return true;
}

bool RecordingBackend::init(int mixRate, int maxChannels, unsigned flags)
{
    record("init", mixRate, maxChannels, Hex{flags});
    return true;
}

void RecordingBackend::close()
{
    record("close");
}

SampleHandle RecordingBackend::sampleLoad(const std::string& file, unsigned mode)
{
    record("sampleLoad", file, Hex{mode});
    // Samples and streams draw on the same counter: a sample loaded first gets 1 and a stream
    // opened next gets 2.
    return nextHandle++;
}

bool RecordingBackend::sampleSetMode(SampleHandle sample, unsigned mode)
{
    record("sampleSetMode", sample, Hex{mode});
    return true;
}

bool RecordingBackend::sampleSetMinMaxDistance(SampleHandle sample, float minimum, float maximum)
{
    record("sampleSetMinMaxDistance", sample, minimum, maximum);
    return true;
}

bool RecordingBackend::sampleFree(SampleHandle sample)
{
    record("sampleFree", sample);
    return true;
}

StreamHandle RecordingBackend::streamOpen(const std::string& file, unsigned mode)
{
    record("streamOpen", file, Hex{mode});
    return nextHandle++;
}

bool RecordingBackend::streamSetMode(StreamHandle stream, unsigned mode)
{
    record("streamSetMode", stream, Hex{mode});
    return true;
}

Channel RecordingBackend::streamPlay(Channel channel, StreamHandle stream)
{
    record("streamPlay", channel, stream);
    // The requested channel is only logged. The answer is a fresh number shared with playSound,
    // and stopping a channel does not free its number for reuse.
    return nextChannel++;
}

bool RecordingBackend::streamClose(StreamHandle stream)
{
    record("streamClose", stream);
    return true;
}

Channel RecordingBackend::playSound(Channel channel, SampleHandle sample)
{
    record("playSound", channel, sample);
    return nextChannel++;
}

bool RecordingBackend::setPaused(Channel channel, bool paused)
{
    record("setPaused", channel, paused);
    return true;
}

bool RecordingBackend::setVolume(Channel channel, int volume)
{
    record("setVolume", channel, volume);
    return true;
}

bool RecordingBackend::set3DAttributes(Channel channel, const Vec3& position, const Vec3& velocity)
{
    record("set3DAttributes", channel, position, velocity);
    return true;
}

bool RecordingBackend::stopSound(Channel channel)
{
    record("stopSound", channel);
    return true;
}

void RecordingBackend::setListenerAttributes(const Vec3& position, const Vec3& velocity, const Vec3& forward,
                                             const Vec3& up)
{
    record("listenerSetAttributes", position, velocity, forward, up);
}

bool RecordingBackend::setReverbProperties(const ReverbProperties& properties)
{
    // Only the environment number and size reach the log, so two records that differ elsewhere
    // leave identical lines.
    record("reverbSetProperties", properties.environment, properties.environmentSize);
    return true;
}

void RecordingBackend::update()
{
    record("update");
}

void RecordingBackend::setMasterVolume(int volume)
{
    record("setMasterVolume", volume);
}

}  // namespace QEL::audio
