/*
 * Runs the process's sound output behind one instance made on demand. The constructor selects the
 * output and routes the layer's messages to the debug log; init() then finds the driver, starts
 * the mixer and may set the hardware flag. That flag gates the reverb, listener and update calls,
 * while pauseSounds() goes through without it.
 */
#include "sound/SoundSystem.h"

#include "core/DebugLog.h"
#include "core/Exception.h"
#include "platform/audio/Audio.h"
#include "sound/SoundVectors.h"

namespace QEL {

namespace {

const char* const MODULE = "QELSound (SoundSystem)";

// Half the level: two effects at full volume at once, over the loudest ambience, still fit
// below full scale. Louder piles are left to the output's limiter.
constexpr int MixVolume = 128;

SoundSystem* single = nullptr;

}  // namespace

SoundSystem* SoundSystem::instance()
{
    if (!single)
        single = new SoundSystem();
    return single;
}

SoundSystem::SoundSystem()
{
    audio::setOutput(audio::OUTPUT_SYSTEM);
    // Failed loads and a missing device are not errors of the game, but worth a line.
    audio::setDiagnostics([](const std::string& line) { debugLog("QELSound: %s\n", line.c_str()); });
}

void SoundSystem::shutdown()
{
    if (!single)
        return;
    // The output closes while the instance still exists. Clearing the pointer afterwards makes a
    // second shutdown() do nothing.
    audio::close();
    delete single;
    single = nullptr;
}

void SoundSystem::init(const std::string& driverName, int mixRate, int channels, bool wantHardware)
{
    // With wantHardware set, an unknown driver name already throws inside hasHardwareSupport(),
    // before the flag changes; the test below catches it otherwise.
    if (wantHardware && hasHardwareSupport(driverName))
        hardware = true;
    const int driver = findDriver(driverName);
    if (driver < 0)
        throw Exception(MODULE, "Driver not found",
                        "The driver requested to initialize the sound system is not a valid drivers");
    audio::setDriver(driver);
    audio::setMixer(audio::MIXER_AUTODETECT);
    audio::init(mixRate, channels, 0);
    audio::setMasterVolume(MixVolume);
}

std::vector<std::string> SoundSystem::listDrivers() const
{
    std::vector<std::string> names;
    const int count = audio::getNumDrivers();
    for (int driver = 0; driver < count; ++driver)
        names.push_back(audio::getDriverName(driver));
    return names;
}

bool SoundSystem::hasHardwareSupport(const std::string& driverName) const
{
    const int driver = findDriver(driverName);
    if (driver < 0)
        throw Exception(MODULE, "Driver not found", "The driver requested is not a valid drivers");
    const unsigned caps = audio::getDriverCaps(driver);
    // Hardware voices alone do not qualify: the driver must also report one of the two reverb
    // versions, and either is enough.
    return (caps & audio::CAPS_HARDWARE) && (caps & (audio::CAPS_REVERB_V2 | audio::CAPS_REVERB_V3));
}

int SoundSystem::findDriver(const std::string& name) const
{
    // Answered without asking how many drivers exist, so 0 here does not prove that there is one.
    if (name.empty())
        return 0;
    const int count = audio::getNumDrivers();
    for (int driver = 0; driver < count; ++driver)
        if (audio::getDriverName(driver) == name)
            return driver;
    return -1;
}

void SoundSystem::setReverb(const ReverbProperties& properties)
{
    if (hardware)
        audio::reverbSetProperties(properties);
}

void SoundSystem::setListener(const Vector3& position, const Vector3& forward, const Vector3& up)
{
    if (hardware)
        audio::listenerSetAttributes(toAudio(position), {}, toAudio(forward), toAudio(up));
}

void SoundSystem::update()
{
    if (hardware)
        audio::update();
}

void SoundSystem::pauseSounds(bool paused)
{
    audio::setPaused(audio::ALL_CHANNELS, paused);
}

}  // namespace QEL
