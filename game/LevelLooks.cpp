/*
 * Keeps two constant tables, one of level looks and one of names, matched only by position. The
 * pointers and the span handed out refer to static data and stay valid for the whole run.
 */
#include "game/LevelLooks.h"

#include <iterator>

namespace QEL {

namespace {

constexpr Vector4 Earth{0.22f, 0.16f, 0.07f, 1};
constexpr Vector4 Sea{0.15f, 0.3f, 0.35f, 1};
constexpr Vector4 Night{0.12f, 0.13f, 0.2f, 1};

const LevelLook Levels[] = {
    {"level_act1.qel3d", Earth, 0.0025f, REVERB_PRESET_CAVE},
    {"level_act2.qel3d", Earth, 0.003f, REVERB_PRESET_CAVE},
    {"level_act3.qel3d", Sea, 0.002f, REVERB_PRESET_ROOM},
    {"level_act4.qel3d", Night, 0.002f, REVERB_PRESET_ROOM},
    {"level_act5.qel3d", Earth, 0.0015f, REVERB_PRESET_CAVE},
    {"level_act6.qel3d", Night, 0.0015f, REVERB_PRESET_SEWERPIPE},
};

const char* const Names[] = {
    "The Cave Mouth", "The Lava Tunnels", "The Flooded Temple", "The Dark Shrine", "The Deep Caves", "The Sewer Works",
};
// Only the counts are checked: reordering one table without the other still compiles and misnames
// levels.
static_assert(std::size(Names) == std::size(Levels), "a name for every level");

}  // namespace

std::span<const LevelLook> levelLooks()
{
    return Levels;
}

// The index is not checked and must be below levelLooks().size().
const char* levelName(size_t index)
{
    return Names[index];
}

// Matches the whole name exactly, so a path with a folder in front finds nothing.
const LevelLook* findLevelLook(const std::string& file)
{
    for (const LevelLook& look : Levels)
        if (file == look.file)
            return &look;
    return nullptr;
}

}  // namespace QEL
