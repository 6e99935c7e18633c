#pragma once

// What each word of a level's map vocabulary does, in one place for the level reader, the
// level compiler and the level viewer: the declaration keywords of the header and the
// map's fixed characters that place something.

#include "tools/LevelSource.h"
#include "tools/Recipe.h"
#include "tools/SceneData.h"

#include <string>
#include <vector>

namespace QEL::tools {

// What the compiled level gets at each cell of a keyword.
enum class Placement {
    Nothing,  // blocks, decor, exits and walls are built from the cells as a whole
    Light,    // a point light
    Entity,   // an entity of the keyword's type at the cell's centre
    Zone,     // a collision zone of w by h cells growing right and up from the cell
};

struct LevelKeyword {
    const char* name;
    CellKind kind;
    // The map character that means it without a declaration; 0 for declared keywords.
    char fixedCharacter;
    // Declared as "<name> <character> <material>" rather than "<name> <character>".
    bool hasMaterial;
    // The options a declaration accepts, so that a misspelt option is an error, not a default.
    std::vector<std::string> options;
    // Checks the declaration's option values; null where the names are all there is to check.
    void (*check)(const RecipeLine& line);
    Placement placement;
    const char* entityType;  // Entity placement
    // Entity and Zone placements: the properties of what is placed; null for none.
    Properties (*properties)(const RecipeLine& line);
    // The model the level viewer stands at each entity of the keyword, and its turn about
    // the vertical (radians); null for none.
    const char* figure;
    float figureYaw;
};

// The declaration keyword of that name, or null.
const LevelKeyword* declaredKeyword(const std::string& name);
// The keyword a map character means without a declaration, or null.
const LevelKeyword* fixedKeyword(char character);
// The keyword whose cells become entities of that type, or null.
const LevelKeyword* keywordOfEntity(const std::string& type);

}  // namespace QEL::tools
