#include "tools/LevelSource.h"

#include "tools/ContentError.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace QEL::tools {

namespace {

// Declaration keywords, the kind they declare, whether they name a material, and the
// options each accepts (checked so that a misspelt option is an error, not a default).
struct Keyword {
    const char* name;
    CellKind kind;
    bool hasMaterial;
    std::vector<std::string> options;
};

const std::vector<Keyword>& keywords()
{
    static const std::vector<Keyword> table = {
        {"tile", CellKind::Solid, true, {}},
        {"deadly", CellKind::Deadly, true, {}},
        {"decor", CellKind::Decor, true, {"z"}},
        {"light", CellKind::Light, false, {"colour", "range", "z"}},
        {"message", CellKind::Marker, false, {"w", "h", "text"}},
        {"reverb", CellKind::Marker, false, {"w", "h", "value"}},
        {"final", CellKind::Marker, false, {"w", "h"}},
        {"checkpoint", CellKind::Marker, false, {"w", "h"}},
        {"cannon", CellKind::Marker, false, {"mode", "gun"}},
        {"sound", CellKind::Marker, false, {"file", "volume"}},
    };
    return table;
}

const std::map<char, CellKind>& fixedCells()
{
    static const std::map<char, CellKind> table = {
        {' ', CellKind::Empty},     {'.', CellKind::Empty},  {'P', CellKind::Player},
        {'z', CellKind::Zombie},    {'E', CellKind::Exit},   {'|', CellKind::EnemyWall},
    };
    return table;
}

void checkMarkerOptions(const RecipeLine& line)
{
    const std::string& kind = line.keyword();
    if (kind == "message" || kind == "reverb" || kind == "final" || kind == "checkpoint") {
        if (line.number("w") <= 0.0f || line.number("h") <= 0.0f) line.fail("zone size w= and h= must be positive");
    }
    if (kind == "message" && line.text("text").empty()) line.fail("a message needs a text");
    if (kind == "reverb") {
        static const std::set<std::string> values = {"room", "cave", "auditorium", "tube"};
        if (!values.count(line.text("value"))) line.fail("reverb value must be room, cave, auditorium or tube");
    }
    if (kind == "cannon") {
        static const std::set<std::string> modes = {"top", "left", "right", "down", "aim"};
        static const std::set<std::string> guns = {"fire", "gas"};
        if (!modes.count(line.text("mode"))) line.fail("cannon mode must be top, left, right, down or aim");
        if (line.has("gun") && !guns.count(line.text("gun"))) line.fail("cannon gun must be fire or gas");
    }
    if (kind == "sound") {
        if (line.text("file").empty()) line.fail("a sound needs a file");
        float volume = line.number("volume", 1.0f);
        if (volume < 0.0f || volume > 1.0f) line.fail("sound volume must lie in 0..1");
    }
    if (kind == "light" && line.number("range") <= 0.0f) line.fail("light range must be positive");
}

void declare(LevelSource& level, const RecipeLine& line)
{
    for (const Keyword& keyword : keywords()) {
        if (line.keyword() != keyword.name) continue;
        size_t expectedWords = keyword.hasMaterial ? 3 : 2;
        if (line.words.size() != expectedWords || line.word(1).size() != 1)
            line.fail(std::string("expected: ") + keyword.name + " <character>" + (keyword.hasMaterial ? " <material>" : "") +
                      " options...");
        line.allowOnly(keyword.options);
        char c = line.word(1)[0];
        if (fixedCells().count(c) || level.cells.count(c)) line.fail(std::string("character '") + c + "' is already taken");
        if (keyword.kind == CellKind::Light) line.colour("colour");
        if (keyword.kind == CellKind::Marker || keyword.kind == CellKind::Light) checkMarkerOptions(line);
        level.cells[c] = {keyword.kind, keyword.hasMaterial ? line.word(2) : "", line};
        return;
    }
    const std::string& key = line.keyword();
    if (line.words.size() != 2) line.fail("unknown declaration '" + key + "'");
    if (key == "cell") level.cell = line.wordNumber(1);
    else if (key == "depth") level.depth = line.wordNumber(1);
    else if (key == "backdrop") level.backdrop = line.word(1);
    else if (key == "border") level.border = line.word(1);
    else if (key == "portal") level.portal = line.word(1);
    else line.fail("unknown declaration '" + key + "'");
}

void checkMap(const LevelSource& level)
{
    int players = 0, exits = 0;
    for (size_t r = 0; r < level.rows.size(); ++r)
        for (char c : level.rows[r]) {
            if (!fixedCells().count(c) && !level.cells.count(c))
                throw ContentError(level.source + ":" + std::to_string(level.mapLine + int(r)) +
                                   ": undeclared map character '" + std::string(1, c) + "'");
            players += c == 'P';
            exits += c == 'E';
        }
    int width = 0;
    for (const std::string& row : level.rows) width = std::max(width, int(row.size()));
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
    if (players != 1) throw ContentError(level.source + ": the map needs exactly one player start 'P'");
    if (exits == 0) throw ContentError(level.source + ": the map needs an exit 'E'");
    if (level.backdrop.empty() || level.border.empty() || level.portal.empty())
        throw ContentError(level.source + ": backdrop, border and portal materials must be declared");
}

} // namespace

CellKind LevelSource::kindOf(char c) const
{
    auto fixed = fixedCells().find(c);
    if (fixed != fixedCells().end()) return fixed->second;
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
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inMap) {
            if (line == "end") inMap = false;
            else level.rows.push_back(line);
            continue;
        }
        // Blanks as the recipe reader sees them, stray carriage returns included: a line of
        // nothing else has no keyword.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        if (line == "map") {
            if (mapSeen) throw ContentError(source + ":" + std::to_string(number) + ": a second map");
            inMap = mapSeen = true;
            level.mapLine = number + 1;
            continue;
        }
        declare(level, parseRecipeLine(line, source, number));
    }
    if (inMap) throw ContentError(source + ": the map is not closed by a line 'end'");
    if (!mapSeen) throw ContentError(source + ": no map");
    checkMap(level);
    return level;
}

LevelSource readLevel(const std::string& path)
{
    return parseLevel(readTextFile(path), path);
}

} // namespace QEL::tools
