// The look and sound of each of the game's levels, in play order: the clear colour (also
// the fog colour), the fog density and the environmental reverb it runs under.
#pragma once

#include <span>
#include <string>

#include "core/Vector4.h"
#include "sound/ReverbProperties.h"

namespace QEL {

struct LevelLook {
    const char* file;
    Vector4 clearColour;
    float fogDensity;
    const ReverbProperties& reverb;
};

std::span<const LevelLook> levelLooks();

// The row of a level file, or null when the file is not one of the game's levels.
const LevelLook* findLevelLook(const std::string& file);

}  // namespace QEL
