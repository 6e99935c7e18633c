// The six levels in the order they are played, each with the clear and fog colour, fog
// density and reverb it runs under, and the sequence that plays them once.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/Vector4.h"
#include "sound/ReverbProperties.h"

namespace QEL {

class Game;
class SceneFile;
class World;

struct LevelInfo {
    SceneFile* scene = nullptr;  // owned by the World's scene cache
    Vector4 clearColour;         // also the fog colour
    float fogDensity = 0;
    ReverbProperties reverb{};
    std::string number;  // "Level 1": shown with the name as the level starts
    std::string name;
};

// The process-wide level table, in play order. Its scenes belong to the World that
// loaded them: clear the table before that World goes.
std::vector<LevelInfo>& levelTable();

// Loads the level's scene through the world's cache (throws when the file cannot be
// read), appends its row, numbered by its place in the table, and instances it once so
// that its materials and device resources are built before play.
void registerLevel(World& world, const std::string& file, const Vector4& clearColour, float fogDensity,
                   const ReverbProperties& reverb, const std::string& name = {});

// The six rows of the game, "level_act1.qel3d" to "level_act6.qel3d". Told before each
// level is loaded, with its place in the table and their number.
using LevelProgress = std::function<void(size_t index, size_t count)>;
void registerLevels(World& world, const LevelProgress& progress = {});

// Has the device link and ready the programs of the instanced level now, not at the
// first sight of each surface during play: the World's warm-up, with stand-ins for what
// appears only in play (shots, explosions, level messages, the closing fade).
void warmUpLevel(World& world);

// Plays one level: its title over black at once, then instanced, its entities spawned
// (after any already in the Game), its look and reverb set, then the level loop. Both World and Game are empty afterwards.
// The Game's result: 0 when the level was left with Escape or a quit message.
int playLevel(Game& game, World& world, const LevelInfo& level);

// Plays the table from the first level until the last is completed or a level is left
// with Escape or a quit message; both World and Game are empty afterwards.
void playAllLevels(Game& game, World& world);

}  // namespace QEL
