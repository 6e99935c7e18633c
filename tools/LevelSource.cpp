/*
 * Turns the text of a level into a LevelSource, or throws a ContentError that names the source.
 * parseLevel walks the lines once: map rows are stored as they stand, and other lines go through
 * declare, which either registers a map character or applies a level-wide setting. Declarations
 * may also follow the map, so checkMap judges characters, outer ring and materials only after the
 * last line. The keyword table decides what a character means, both here and in kindOf.
 */
#include "tools/LevelSource.h"

#include "tools/ContentError.h"
#include "tools/LevelKeywords.h"

#include <algorithm>
#include <sstream>

namespace QEL::tools {

namespace {

// The header's settings of the level as a whole: "<name> <value>".
struct Setting {
    const char* name;
    void (*set)(LevelSource& level, const RecipeLine& line);
};

// A setting given twice keeps the later value, unlike a map character, which may be declared only
// once. Without a line, cell and depth keep their defaults, while the three materials stay empty
// and checkMap refuses the level.
const Setting settings[] = {
    {"cell", [](LevelSource& level, const RecipeLine& line) { level.cell = line.wordNumber(1); }},
    {"depth", [](LevelSource& level, const RecipeLine& line) { level.depth = line.wordNumber(1); }},
    {"backdrop", [](LevelSource& level, const RecipeLine& line) { level.backdrop = line.word(1); }},
    {"border", [](LevelSource& level, const RecipeLine& line) { level.border = line.word(1); }},
    {"portal", [](LevelSource& level, const RecipeLine& line) { level.portal = line.word(1); }},
};

void declareCell(LevelSource& level, const RecipeLine& line, const LevelKeyword& keyword)
{
    // The keyword itself counts as a word, but the options do not: "tile X stone" has three words,
    // and a light with its character has two, however many options follow.
    size_t expectedWords = keyword.hasMaterial ? 3 : 2;
    if (line.words.size() != expectedWords || line.word(1).size() != 1)
        line.fail(std::string("expected: ") + keyword.name + " <character>" +
                  (keyword.hasMaterial ? " <material>" : "") + " options...");
    line.allowOnly(keyword.options);
    char c = line.word(1)[0];
    // A fixed character must not be redeclared: kindOf asks the fixed keywords first, so the
    // declaration's kind would be ignored.
    if (fixedKeyword(c) || level.cells.count(c))
        line.fail(std::string("character '") + c + "' is already taken");
    if (keyword.check)
        keyword.check(line);
    // The whole line is stored because the properties functions read its options again. This comes
    // after the checks, so a refused declaration is not registered.
    level.cells[c] = {keyword.kind, keyword.hasMaterial ? line.word(2) : "", line, &keyword};
}

void declare(LevelSource& level, const RecipeLine& line)
{
    const std::string& key = line.keyword();
    if (const LevelKeyword* keyword = declaredKeyword(key))
        return declareCell(level, line, *keyword);
    if (line.words.size() != 2)
        line.fail("unknown declaration '" + key + "'");
    for (const Setting& setting : settings)
        if (key == setting.name)
            return setting.set(level, line);
    line.fail("unknown declaration '" + key + "'");
}

void checkMap(const LevelSource& level)
{
    int players = 0, exits = 0;
    for (size_t r = 0; r < level.rows.size(); ++r)
        for (char c : level.rows[r]) {
            if (!fixedKeyword(c) && !level.cells.count(c))
                throw ContentError(level.source + ":" + std::to_string(level.mapLine + int(r)) +
                                   ": undeclared map character '" + std::string(1, c) + "'");
            players += c == 'P';
            exits += c == 'E';
        }
    int width = 0;
    for (const std::string& row : level.rows)
        width = std::max(width, int(row.size()));
    // Cells past the end of a short row count as empty. In a map 10 wide, a row of 8 characters
    // therefore fails the ring test at column 10. Deadly cells close the ring as well as solid
    // ones; enemy walls do not.
    auto isWall = [&](size_t r, int c) {
        CellKind kind = c < int(level.rows[r].size()) ? level.kindOf(level.rows[r][size_t(c)]) : CellKind::Empty;
        return kind == CellKind::Solid || kind == CellKind::Deadly;
    };
    for (size_t r = 0; r < level.rows.size(); ++r)
        for (int c = 0; c < width; ++c) {
            bool edge = r == 0 || r + 1 == level.rows.size() || c == 0 || c + 1 == width;
            if (edge && !isWall(r, c))
                throw ContentError(level.source + ":" + std::to_string(level.mapLine + int(r)) +
                                   ": the map's outer ring must be solid (column " + std::to_string(c + 1) + ")");
        }
    if (players != 1)
        throw ContentError(level.source + ": the map needs exactly one player start 'P'");
    if (exits == 0)
        throw ContentError(level.source + ": the map needs an exit 'E'");
    if (level.backdrop.empty() || level.border.empty() || level.portal.empty())
        throw ContentError(level.source + ": backdrop, border and portal materials must be declared");
}

}  // namespace

// An undeclared character reads as empty here, but checkMap has already refused any that stand in
// a parsed map.
CellKind LevelSource::kindOf(char c) const
{
    if (const LevelKeyword* fixed = fixedKeyword(c))
        return fixed->kind;
    auto declared = cells.find(c);
    return declared == cells.end() ? CellKind::Empty : declared->second.kind;
}

const CellDeclaration* LevelSource::declaration(char c) const
{
    auto it = cells.find(c);
    return it == cells.end() ? nullptr : &it->second;
}

LevelSource parseLevel(const std::string& text, const std::string& source)
{
    LevelSource level;
    level.source = source;
    std::istringstream stream(text);
    std::string line;
    bool inMap = false, mapSeen = false;
    for (int number = 1; std::getline(stream, line); ++number) {
        // Files with Windows line ends leave a carriage return, which would keep "map" and "end"
        // from matching and add a cell to each row.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Inside the map nothing is skipped: a blank line is a row, and '#' is a cell like any
        // other character. Only a line that is exactly "end" closes it.
        if (inMap) {
            if (line == "end")
                inMap = false;
            else
                level.rows.push_back(line);
            continue;
        }
        // Blanks as the recipe reader sees them, stray carriage returns included: a line of
        // nothing else has no keyword.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        if (line == "map") {
            if (mapSeen)
                throw ContentError(source + ":" + std::to_string(number) + ": a second map");
            inMap = mapSeen = true;
            level.mapLine = number + 1;
            continue;
        }
        declare(level, parseRecipeLine(line, source, number));
    }
    if (inMap)
        throw ContentError(source + ": the map is not closed by a line 'end'");
    if (!mapSeen)
        throw ContentError(source + ": no map");
    checkMap(level);
    return level;
}

LevelSource readLevel(const std::string& path)
{
    return parseLevel(readTextFile(path), path);
}

}  // namespace QEL::tools
