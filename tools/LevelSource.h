#pragma once

// A level as its designer writes it: a header of declarations (what each map
// character means, materials, lights and the entities whose properties the map cannot
// show), then the map between the lines "map" and "end", one character per cell.
//
// Fixed characters: 'P' player start, 'z' zombie, 'E' exit, '|' wall that stops only
// enemies, ' ' and '.' empty. Every other character is declared in the header.

#include "tools/Recipe.h"

#include <map>
#include <string>
#include <vector>

namespace QEL::tools {

enum class CellKind { Empty, Solid, Deadly, Decor, EnemyWall, Exit, Player, Zombie, Light, Marker };

struct LevelKeyword;

// One declared character: its kind and the declaration line with its options.
struct CellDeclaration {
    CellKind kind = CellKind::Empty;
    std::string material;  // solid, deadly and decor cells
    RecipeLine line;
    const LevelKeyword* keyword = nullptr;  // what the line's keyword does (LevelKeywords.h)
};

struct LevelSource {
    std::string source;    // file name, for messages
    float cell = 32.0f;    // world units per map cell
    float depth = 64.0f;   // thickness of the level's blocks along z
    std::string backdrop;  // material of the wall behind the play plane
    std::string border;    // material of the rock drawn around the map
    std::string portal;    // material drawn over exits
    std::map<char, CellDeclaration> cells;
    std::vector<std::string> rows;
    int mapLine = 0;  // line of the first map row

    CellKind kindOf(char c) const;
    const CellDeclaration* declaration(char c) const;
};

LevelSource parseLevel(const std::string& text, const std::string& source);
LevelSource readLevel(const std::string& path);

}  // namespace QEL::tools
