#pragma once

#include "tools/LevelSource.h"

#include <array>
#include <string>

namespace QEL::tools {

// A place a level is looked at from: where a ninja standing there is, in world units.
struct LevelView {
    std::string name;
    float x = 0.0f, y = 0.0f;
};

// The three views that show a level at a glance: its start (the 'P' cell), the middle (a
// standing place half way between start and gate: the lowest open cell on solid ground
// in the middle column) and the end (the gate's lowest 'E' cell). Each stands at the
// centre of its cell.
std::array<LevelView, 3> levelViews(const LevelSource& level);

}  // namespace QEL::tools
