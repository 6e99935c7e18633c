/*
 * Holds the table behind the level vocabulary and finds its rows by declared name, fixed character
 * or entity type. A row joins plain data with two optional functions that read the same
 * declaration line: one refuses bad option values while the header is parsed, the other turns the
 * options into the properties of the placed zone or entity. The lookups return pointers into the
 * one table, or null when no row matches.
 */
#include "tools/LevelKeywords.h"

#include "tools/LevelCompiler.h"

#include <algorithm>
#include <set>

namespace QEL::tools {

namespace {

// A zombie first walks left; the viewer shows it turned that way.
constexpr float facingLeft = 1.5707964f;

// Serves all four zone keywords, straight from the table or through checkMessage and checkReverb.
// A zone of zero width or height is refused like a negative one.
void checkZoneSize(const RecipeLine& line)
{
    if (line.number("w") <= 0.0f || line.number("h") <= 0.0f)
        line.fail("zone size w= and h= must be positive");
}

void checkMessage(const RecipeLine& line)
{
    checkZoneSize(line);
    if (line.text("text").empty())
        line.fail("a message needs a text");
}

void checkReverb(const RecipeLine& line)
{
    checkZoneSize(line);
    static const std::set<std::string> values = {"room", "cave", "auditorium", "tube"};
    if (!values.count(line.text("value")))
        line.fail("reverb value must be room, cave, auditorium or tube");
}

void checkCannon(const RecipeLine& line)
{
    static const std::set<std::string> modes = {"top", "left", "right", "down", "aim"};
    static const std::set<std::string> guns = {"fire", "gas"};
    if (!modes.count(line.text("mode")))
        line.fail("cannon mode must be top, left, right, down or aim");
    // The gun may be left out, so it is checked only when written; cannonEntity likewise sets the
    // property only then.
    if (line.has("gun") && !guns.count(line.text("gun")))
        line.fail("cannon gun must be fire or gas");
}

void checkSound(const RecipeLine& line)
{
    if (line.text("file").empty())
        line.fail("a sound needs a file");
    // The default must match the one in soundEntity, or the volume checked here would not be the
    // one written out. Both 0 and 1 are allowed.
    float volume = line.number("volume", 1.0f);
    if (volume < 0.0f || volume > 1.0f)
        line.fail("sound volume must lie in 0..1");
}

void checkLight(const RecipeLine& line)
{
    line.colour("colour");
    if (line.number("range") <= 0.0f)
        line.fail("light range must be positive");
}

Properties messageZone(const RecipeLine& line)
{
    return {{"message", line.text("text")}};
}
Properties reverbZone(const RecipeLine& line)
{
    return {{"sound", line.text("value")}};
}
Properties checkpointZone(const RecipeLine&)
{
    return {{"checkpoint", "true"}};
}
Properties finalZone(const RecipeLine&)
{
    return {{"final", "true"}};
}

Properties cannonEntity(const RecipeLine& line)
{
    Properties properties{{"mode", line.text("mode")}};
    if (line.has("gun"))
        properties["gun"] = line.text("gun");
    return properties;
}

Properties soundEntity(const RecipeLine& line)
{
    // The volume is written even if the declaration leaves it out, so a sound without volume= gets
    // 1.
    return {{"file", line.text("file")}, {"volume", formatNumber(line.number("volume", 1.0f))}};
}

using P = Placement;

// Built on the first call and not changed afterwards, so pointers to its rows stay valid; each
// CellDeclaration that the parser stores keeps one. A name may stand in two rows, as "empty" does
// for the blank and the dot, because fixed rows are looked up by character.
const std::vector<LevelKeyword>& keywords()
{
    static const std::vector<LevelKeyword> table = {
        // name, kind, fixed character, material, options, check, placement, entity, properties, figure, yaw
        {"tile", CellKind::Solid, 0, true, {}, nullptr, P::Nothing, nullptr, nullptr, nullptr, 0},
        {"deadly", CellKind::Deadly, 0, true, {}, nullptr, P::Nothing, nullptr, nullptr, nullptr, 0},
        {"decor", CellKind::Decor, 0, true, {"z"}, nullptr, P::Nothing, nullptr, nullptr, nullptr, 0},
        {"light",
         CellKind::Light,
         0,
         false,
         {"colour", "range", "z"},
         checkLight,
         P::Light,
         nullptr,
         nullptr,
         nullptr,
         0},
        {"message",
         CellKind::Marker,
         0,
         false,
         {"w", "h", "text"},
         checkMessage,
         P::Zone,
         nullptr,
         messageZone,
         nullptr,
         0},
        {"reverb",
         CellKind::Marker,
         0,
         false,
         {"w", "h", "value"},
         checkReverb,
         P::Zone,
         nullptr,
         reverbZone,
         nullptr,
         0},
        {"final", CellKind::Marker, 0, false, {"w", "h"}, checkZoneSize, P::Zone, nullptr, finalZone, nullptr, 0},
        {"checkpoint",
         CellKind::Marker,
         0,
         false,
         {"w", "h"},
         checkZoneSize,
         P::Zone,
         nullptr,
         checkpointZone,
         nullptr,
         0},
        {"cannon",
         CellKind::Marker,
         0,
         false,
         {"mode", "gun"},
         checkCannon,
         P::Entity,
         "cannon",
         cannonEntity,
         "cannon.qel3d",
         0},
        {"sound",
         CellKind::Marker,
         0,
         false,
         {"file", "volume"},
         checkSound,
         P::Entity,
         "sound",
         soundEntity,
         nullptr,
         0},
        {"empty", CellKind::Empty, ' ', false, {}, nullptr, P::Nothing, nullptr, nullptr, nullptr, 0},
        {"empty", CellKind::Empty, '.', false, {}, nullptr, P::Nothing, nullptr, nullptr, nullptr, 0},
        // The compiler places the player's start first of all entities.
        {"player", CellKind::Player, 'P', false, {}, nullptr, P::Nothing, nullptr, nullptr, nullptr, 0},
        {"zombie",
         CellKind::Zombie,
         'z',
         false,
         {},
         nullptr,
         P::Entity,
         "zombie",
         nullptr,
         "zombie_stay.QEL3D",
         facingLeft},
        {"exit", CellKind::Exit, 'E', false, {}, nullptr, P::Nothing, nullptr, nullptr, nullptr, 0},
        {"enemy wall", CellKind::EnemyWall, '|', false, {}, nullptr, P::Nothing, nullptr, nullptr, nullptr, 0},
    };
    return table;
}

template <typename Match>
const LevelKeyword* findKeyword(Match match)
{
    // This must stay a reference: a copy of the table would die on return and leave the returned
    // pointer dangling.
    const auto& table = keywords();
    auto found = std::find_if(table.begin(), table.end(), match);
    return found == table.end() ? nullptr : &*found;
}

}  // namespace

const LevelKeyword* declaredKeyword(const std::string& name)
{
    // Rows with a fixed character are passed over, so a header line starting with "zombie" gets
    // null here although a row has that name, and declare then rejects the line.
    return findKeyword([&](const LevelKeyword& k) { return k.fixedCharacter == 0 && name == k.name; });
}

const LevelKeyword* fixedKeyword(char character)
{
    // Declared rows hold 0, so without the first test a zero character in a map would match
    // "tile", the first row.
    return findKeyword([&](const LevelKeyword& k) { return k.fixedCharacter != 0 && k.fixedCharacter == character; });
}

const LevelKeyword* keywordOfEntity(const std::string& type)
{
    // Null is tested first because a std::string must not be compared with a null pointer.
    return findKeyword([&](const LevelKeyword& k) { return k.entityType != nullptr && type == k.entityType; });
}

}  // namespace QEL::tools
