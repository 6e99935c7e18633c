#pragma once

#include <cstdint>
#include <string>

#include "core/Quaternion.h"
#include "core/Vector3.h"

namespace QEL {

// The player's choices and the fixed start-up values shared by the game and the engine.
// A default-constructed record has every switch off and every key unbound; the entry
// point stores startUpValues() in the process-wide instance before anything else runs.
struct GameSettings {
    bool pixelLighting = false;
    bool glow = false;
    bool specular = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string soundDriver;  // empty: the first driver
    bool hardwareSound = false;
    // Windows virtual-key codes; edited by the options dialog, not read by the player.
    std::int32_t jumpKey = 0;
    std::int32_t upKey = 0;
    std::int32_t downKey = 0;
    std::int32_t rightKey = 0;
    std::int32_t leftKey = 0;
    // The frame in which particle effects are placed.
    Vector3 particleAxisY;
    Vector3 particleAxisX;
    Vector3 particleOrigin;
    Quaternion particleRotation;

    bool operator==(const GameSettings&) const = default;

    static GameSettings& instance();
    static GameSettings startUpValues();
};

} // namespace QEL
