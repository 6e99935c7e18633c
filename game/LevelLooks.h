// The look and sound of each of the game's levels, in play order: the clear colour (also
// the fog colour), the fog density and the environmental reverb it runs under.
#pragma once

#include <cstddef>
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

// The name a level shows under its number while it fades in, by its place in play order
// (0 for the first level).
const char* levelName(size_t index);

// The row of a level file, or null when the file is not one of the game's levels.
const LevelLook* findLevelLook(const std::string& file);

}  // namespace QEL
