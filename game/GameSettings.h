#pragma once

#include <cstdint>
#include <string>

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "graphics/RenderSettings.h"

namespace QEL {

// The player's choices and the fixed start-up values shared by the game and the engine.
// A default-constructed record has every switch off and every key unbound; the entry
// point stores startUpValues() in the process-wide instance before anything else runs.
// The drawing choices are the World's RenderSettings, which a GameSettings is.
struct GameSettings : RenderSettings {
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

}  // namespace QEL
