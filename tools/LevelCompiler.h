#pragma once

#include "tools/LevelSource.h"
#include "tools/MaterialLibrary.h"
#include "tools/SceneData.h"

namespace QEL::tools {

// Compiles a level into a scene:
// - visible geometry: every solid cell's front face and its faces towards open cells,
//   a backdrop behind the open cells, decor quads, a glowing portal over and around
//   each exit and a margin of border rock around the map, all cut into chunks of 8 × 8
//   cells per material so that the renderer can cull and light them piecewise;
// - "collision" entities: solid, deadly, enemy-only and exit cells merged into few
//   boxes, and the declared message, reverb, final-music and checkpoint zones;
// - the player, zombies, cannons and sound emitters, and the point lights.
SceneData compileLevel(const LevelSource& level, const MaterialLibrary& materials);

// World units per repetition of a level texture.
constexpr float levelTextureSpan = 128.0f;
// Map cells of border drawn around the map, enough to fill the view at the map's edge.
constexpr int levelMargin = 6;
// Cells per side of a geometry chunk.
constexpr int levelChunkCells = 8;

// The shortest text that reads back as the same float.
std::string formatNumber(float value);

}  // namespace QEL::tools
