#pragma once

#include <string>
#include <vector>

#include "core/Vector3.h"
#include "sound/ReverbProperties.h"

namespace QEL {

// The process's one sound system: picks the output driver by name, starts the mixer
// and, when the driver has positional sound with environmental reverb and the player
// wants it, drives the listener and the reverb. Without that, sound is plain stereo.
class SoundSystem {
public:
    // Created on the first call, which selects the system's sound output.
    static SoundSystem* instance();
    // Closes the output and deletes the instance; the next instance() makes a new one.
    static void shutdown();

    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // An empty driver name takes driver 0. Throws "Driver not found" for a name no
    // driver has.
    void init(const std::string& driverName, int mixRate, int channels, bool wantHardware);
    std::vector<std::string> listDrivers() const;
    // True when the driver positions sound and has environmental reverb. Throws
    // "Driver not found" for a name no driver has.
    bool hasHardwareSupport(const std::string& driverName) const;

    // These do nothing unless positional sound is on.
    void setReverb(const ReverbProperties& properties);
    void setListener(const Vector3& position, const Vector3& forward, const Vector3& up);
    void update();
    // Pauses or resumes every sound effect; music goes on.
    void pauseSounds(bool paused);

    // Positional sound, listener and reverb are on.
    bool hasHardware() const { return hardware; }

private:
    SoundSystem();
    // Index of the named driver (0 for an empty name); -1 when no driver has the name.
    int findDriver(const std::string& name) const;

    bool hardware = false;
};

}  // namespace QEL
