// Checks the assets the build generated into assets/: every name the game loads, every
// file well formed, and the levels together covering what the game offers.

#include "tests/tools/AssetFiles.h"
#include "tests/tools/SceneReader.h"
#include "tools/MaterialLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>

namespace QEL::tools {
namespace {

namespace fs = std::filesystem;
// Relative to the working directory, so the tests must start in the folder that holds assets/.
// File names are appended directly, which is why the slash is part of it.
const std::string assetFolder = "assets/";

// Acts count from 1 in the file names but from 0 as indices into this list: index 5 is level_act6.
std::vector<std::string> levelNames()
{
    std::vector<std::string> names;
    for (int act = 1; act <= 6; ++act)
        names.push_back("level_act" + std::to_string(act) + ".qel3d");
    return names;
}

// The comparison is case-sensitive, so ".qel3d" does not find ".QEL3D". A file named exactly like
// a suffix is left out, and one matching two suffixes would be listed twice, so suffixes should
// not overlap. Sorting is needed because directory order is unspecified.
std::vector<std::string> filesEndingWith(const std::vector<std::string>& suffixes)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(assetFolder)) {
        std::string name = entry.path().filename().string();
        for (const std::string& suffix : suffixes)
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(GeneratedAssets, EveryNameTheGameLoadsExistsWithItsExactCase)
{
    std::vector<std::string> names = levelNames();
    for (const char* pose : {"stay", "jump", "fall", "run1", "run2", "run3", "run4"})
        names.push_back(std::string("ninja_") + pose + ".qel3d");
    // The zombie files carry an upper-case extension, unlike the other scenes; on a case-sensitive
    // file system the two spellings are different files.
    for (const char* pose : {"stay", "walk1", "walk2", "walk3", "walk4"})
        names.push_back(std::string("zombie_") + pose + ".QEL3D");
    for (int frame = 1; frame <= 7; ++frame) {
        names.push_back("exp" + std::to_string(frame) + ".tga");
        names.push_back("exp" + std::to_string(frame) + "_g.tga");
    }
    for (const char* name : {"cannon.qel3d",   "smoke.tga",        "text.qel.texture",        "menu_tittle.tga",
                             "menu_play.tga",  "menu_exit.tga",    "menu_border.qel.texture", "menu_bar.qel.texture",
                             "choice1.wav",    "choice2.wav",      "ninja_steps.wav",         "ninja_jump.wav",
                             "ninja_fall.wav", "ninja_suffer.wav", "ninja_kill1.wav",         "ninja_kill2.wav",
                             "fire.wav",       "flames.wav",       "explosion.wav",           "checkpoint.wav",
                             "menu.mp3",       "final.mp3"})
        names.push_back(name);
    for (const std::string& name : names)
        EXPECT_TRUE(fs::is_regular_file(assetFolder + name)) << name;
}

TEST(GeneratedAssets, EveryTextureDecodesAsTheEngineReadsIt)
{
    std::vector<std::string> textures = filesEndingWith({".tga", ".qel.texture"});
    // Without a minimum, an empty folder would pass, since the loop would have nothing to check.
    EXPECT_GE(textures.size(), 40u);
    for (const std::string& name : textures) {
        // Catching here turns a broken file into one failure and lets the remaining textures be
        // checked; an escaping exception would end the test at the first.
        try {
            test::DecodedTexture t = test::decodeTexture(assetFolder + name);
            EXPECT_EQ(t.pixels.size(), size_t(t.width) * size_t(t.height)) << name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
}

TEST(GeneratedAssets, EverySceneReadsToItsEndAndNamesOnlyExistingFiles)
{
    std::vector<std::string> scenes = filesEndingWith({".qel3d", ".QEL3D"});
    // Six levels, seven ninja poses, five zombie poses and the cannon make 19. The count is exact,
    // so an extra scene fails as well as a missing one.
    EXPECT_EQ(scenes.size(), 6u + 7u + 5u + 1u);
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        test::ReadScene scene = test::readSceneFile(assetFolder + name);
        EXPECT_EQ(scene.version, 160);
        EXPECT_FALSE(scene.data.meshes.empty());
        for (const SceneMaterial& material : scene.data.materials)
            for (const auto& [key, value] : material.properties) {
                EXPECT_TRUE(isMaterialKey(key)) << key;
                // Keys that end in "map" with something before it, such as "diffusemap", hold a
                // file name; the values of other keys are not looked up.
                if (key.size() > 3 && key.compare(key.size() - 3, 3, "map") == 0) {
                    EXPECT_TRUE(fs::is_regular_file(assetFolder + value)) << value;
                }
            }
        for (const SceneEntityRecord& entity : scene.data.entityRecords)
            if (entity.typeName == "sound") {
                // at() throws when a sound entity has no "file", which also fails the test.
                EXPECT_TRUE(fs::is_regular_file(assetFolder + entity.properties.at("file")));
            }
    }
}

TEST(GeneratedAssets, SoundsDecodeAndSongsLastAtLeastAMinute)
{
    for (const std::string& name : filesEndingWith({".wav"})) {
        test::SoundInfo sound = test::readSound(assetFolder + name);
        EXPECT_GT(sound.seconds(), 0.05) << name;
        float peak = 0.0f;
        // The peak uses absolute values, so a loud negative swing counts. It must lie above 0.3
        // and not pass 1, the limit of full scale.
        for (float s : sound.samples)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.3f) << name << " is nearly silent";
        EXPECT_LE(peak, 1.0f) << name;
    }
    for (const char* name : {"menu.mp3", "final.mp3"}) {
        test::SoundInfo music = test::readSound(assetFolder + name);
        EXPECT_GE(music.seconds(), 60.0) << name;
        EXPECT_EQ(music.channels, 2) << name;
    }
}

// Pieces of the game's content, counted over all six levels.
struct Coverage {
    // Sets, because the test compares them for equality: a value missing from all levels fails,
    // and so does one that the expected list does not know.
    std::set<std::string> entityTypes, zoneKeys, cannonModes, guns, reverbs;
    int finalZones = 0, finalZonesInLastLevel = 0, emitters = 0;
    int messagesInFirstLevel = 0;
};

TEST(GeneratedAssets, LevelsTogetherUseEveryEntityKindZoneAndCannon)
{
    Coverage seen;
    std::vector<std::string> levels = levelNames();
    for (size_t act = 0; act < levels.size(); ++act) {
        SCOPED_TRACE(levels[act]);
        SceneData level = test::readSceneFile(assetFolder + levels[act]).data;
        int players = 0, exits = 0;
        for (const SceneEntityRecord& e : level.entityRecords) {
            seen.entityTypes.insert(e.typeName);
            // The comparison adds 1 or 0. Players and exits are counted per level, whereas `seen`
            // gathers over all of them.
            players += e.typeName == "player";
            if (e.typeName == "cannon") {
                seen.cannonModes.insert(e.properties.at("mode"));
                if (e.properties.count("gun"))
                    seen.guns.insert(e.properties.at("gun"));
            }
            seen.emitters += e.typeName == "sound";
            // Only collision entities go further, so the keys of other kinds never enter zoneKeys.
            if (e.typeName != "collision")
                continue;
            for (const auto& [key, value] : e.properties)
                seen.zoneKeys.insert(key);
            // The keys must be spelt as the level files spell them, "lenght" included; another
            // spelling here would fail on every zone.
            for (const char* size : {"width", "height", "lenght"})
                EXPECT_TRUE(e.properties.count(size));
            exits += e.properties.count("exit") != 0;
            if (e.properties.count("sound"))
                seen.reverbs.insert(e.properties.at("sound"));
            if (e.properties.count("final")) {
                ++seen.finalZones;
                // Together with the total, this shows that the single final zone lies in the sixth
                // level.
                seen.finalZonesInLastLevel += act == 5;
            }
            seen.messagesInFirstLevel += act == 0 && e.properties.count("message");
        }
        EXPECT_EQ(players, 1);
        EXPECT_GE(exits, 1);
    }
    EXPECT_EQ(seen.entityTypes, (std::set<std::string>{"player", "collision", "zombie", "cannon", "sound"}));
    EXPECT_EQ(seen.zoneKeys, (std::set<std::string>{"width", "height", "lenght", "enemyclip", "deadzone", "exit",
                                                    "message", "sound", "final", "checkpoint"}));
    EXPECT_EQ(seen.cannonModes, (std::set<std::string>{"top", "left", "right", "down", "aim"}));
    EXPECT_EQ(seen.guns, (std::set<std::string>{"fire", "gas"}));
    EXPECT_EQ(seen.reverbs, (std::set<std::string>{"room", "cave", "auditorium", "tube"}));
    EXPECT_EQ(seen.finalZones, 1);
    EXPECT_EQ(seen.finalZonesInLastLevel, 1);
    EXPECT_GE(seen.messagesInFirstLevel, 5) << "the first level teaches the moves";
    EXPECT_GE(seen.emitters, 6);
}

// Whether a light's sphere reaches the view of the game's follow camera, which settles
// 180 units in front of the player and 35 above, with a 60 degree lens of aspect 1.333.
bool lightSeenFrom(float playerX, float playerY, const SceneLight& light)
{
    // The vector from the camera to the light. The camera sits at (playerX, playerY + 35, -180)
    // and looks towards +z, so d.z is the depth in front of it.
    Vector3 d{light.position.x - playerX, light.position.y - playerY - 35.0f, light.position.z + 180.0f};
    // Half of 60 degrees is pi / 6, so the view reaches 0.577 up and 0.770 sideways for each unit
    // of depth.
    float halfHeight = std::tan(3.14159265f / 6.0f), halfWidth = halfHeight * 1.333f;
    for (float side : {1.0f, -1.0f}) {
        // The signed distance to a side plane, negative outside it. A light 300 to the right at
        // depth 180 gives (-300 + 138.5) / 1.262, about -128: with range 100 it is out of view,
        // with range 150 it passes this test.
        if ((-side * d.x + halfWidth * d.z) / std::hypot(1.0f, halfWidth) < -light.range)
            return false;
        if ((-side * d.y + halfHeight * d.z) / std::hypot(1.0f, halfHeight) < -light.range)
            return false;
    }
    // The near plane is at 1 and there is no far limit. A sphere near a corner can pass each plane
    // test without touching the view, so the count errs on the high side.
    return d.z - 1.0f >= -light.range;
}

// Vertex lighting gives every visible light to every visible object, and the fixed
// pipeline has eight lights; levels keep their lights spread so no view sees more.
TEST(GeneratedAssets, NoViewOfALevelSeesMoreThanEightLights)
{
    for (const std::string& name : levelNames()) {
        SceneData level = test::readSceneFile(assetFolder + name).data;
        // A level without lights would meet the limit below trivially.
        ASSERT_FALSE(level.lights.empty()) << name;
        // Samples player positions over 6400 by 768 units in steps of 32 and 64, which makes 200 *
        // 12 = 2400 views a level.
        for (float x = 0; x < 200 * 32; x += 32)
            for (float y = 0; y < 24 * 32; y += 64) {
                auto seen = std::count_if(level.lights.begin(), level.lights.end(),
                                          [&](const SceneLight& l) { return lightSeenFrom(x, y, l); });
                ASSERT_LE(seen, 8) << name << " seen from " << x << ", " << y;
            }
    }
}

struct Bounds {
    // Starts inside out, so the first vertex replaces both corners. With no vertices the box stays
    // inverted.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};

Bounds boundsOf(const std::string& name)
{
    Bounds b;
    for (const SceneMesh& mesh : test::readSceneFile(assetFolder + name).data.meshes)
        for (const ScenePart& part : mesh.parts)
            for (const SceneVertex& v : part.vertices) {
                // Takes the positions as stored in the parts, with no transform applied.
                b.lo = {std::min(b.lo.x, v.position.x), std::min(b.lo.y, v.position.y), std::min(b.lo.z, v.position.z)};
                b.hi = {std::max(b.hi.x, v.position.x), std::max(b.hi.y, v.position.y), std::max(b.hi.z, v.position.z)};
            }
    return b;
}

TEST(GeneratedAssets, FiguresFitTheirBodiesAndTheCannonAimsAlongX)
{
    for (const char* name : {"ninja_stay.qel3d", "zombie_stay.QEL3D"}) {
        Bounds b = boundsOf(name);
        // The body is centred on the origin, so its lowest point, and the feet, are at y = -15.
        // The limits below keep the head between 12 and 22 and the width near the body's diameter
        // of 30.
        EXPECT_NEAR(b.lo.y, -15.0f, 0.6f) << name << ": feet on the ground of a radius-15 body";
        EXPECT_GT(b.hi.y, 12.0f) << name;
        EXPECT_LT(b.hi.y, 22.0f) << name;
        EXPECT_LT(b.hi.x - b.lo.x, 32.0f) << name;
    }
    Bounds zombie = boundsOf("zombie_stay.QEL3D");
    // Compares the reach to both sides: if the back extends to z = 5, the front must go beyond -9.
    EXPECT_LT(zombie.lo.z, -zombie.hi.z - 4.0f) << "a figure faces -z: the zombie reaches out that way";
    Bounds cannon = boundsOf("cannon.qel3d");
    // The uneven limits show the direction: more than 18 units ahead of the origin and less than
    // 12 behind it.
    EXPECT_GT(cannon.hi.x, 18.0f) << "the barrel points to +x";
    EXPECT_GT(cannon.lo.x, -12.0f);
    EXPECT_NEAR(cannon.hi.y, -cannon.lo.y, 0.01f) << "symmetric about the barrel's axis";
}

TEST(GeneratedAssets, GlyphSheetHoldsCharacterCInCellCMod16RowCDiv16)
{
    test::DecodedTexture sheet = test::decodeTexture(assetFolder + "text.qel.texture");
    ASSERT_EQ(sheet.width, sheet.height);
    int cell = sheet.width / 16;
    // Counts the pixels in a character's cell whose lowest byte is above 128, so faint smoothing
    // at the edges is ignored. 'A' is 65, which puts it in row 4, column 1.
    auto ink = [&](int c) {
        int lit = 0;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                lit += (sheet.pixels[size_t((c / 16) * cell + y) * size_t(sheet.width) + size_t((c % 16) * cell + x)] &
                        0xff) > 128;
        return lit;
    };
    // Control characters and the space must leave their cells blank.
    for (int c : {0, 9, 10, 31, 32})
        EXPECT_EQ(ink(c), 0) << c;
    for (int c : {int('A'), int('g'), int('0'), int('!'), 0xE9})
        EXPECT_GT(ink(c), 10) << c;
    // A wide letter has more ink than a full stop, which would not be assured if glyphs had landed
    // in the wrong cells.
    EXPECT_GT(ink('W'), ink('.')) << "glyphs are not shuffled";
}

// Text is drawn with trilinear filtering at about 12 screen pixels per 32-pixel cell,
// which reads mipmap levels 1 and 2: ink within 4 pixels of a cell's edge shows up as a
// smudge on the neighbouring character (an underscore as a bar above "o"). Letters and
// digits need the cell's height, and only what they leave in the edge's first pixel
// would show.
TEST(GeneratedAssets, GlyphSheetKeepsInkClearOfEveryCellEdge)
{
    test::DecodedTexture sheet = test::decodeTexture(assetFolder + "text.qel.texture");
    const int cell = sheet.width / 16;
    int inkInBands = 0;
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            // Goes back from pixel to character. With 32-pixel cells, pixel (70, 130) is in column
            // 2 of row 4, so c = 66, at (6, 2) within the cell. That is a letter, whose band is 1,
            // so ink is allowed there; with a band of 4 the 2 would be too close to the top.
            const int c = (y / cell) * 16 + x / cell, cx = x % cell, cy = y % cell;
            // In the default C locale isalnum accepts just the ASCII letters and digits, so
            // accented letters get the wider band.
            const int band = std::isalnum(c) ? 1 : 4;
            bool inBand = cx < band || cy < band || cx >= cell - band || cy >= cell - band;
            // Any ink at all counts here, unlike the threshold of 128 in the test above, because
            // even faint pixels spread in the smaller mipmaps.
            if (inBand && (sheet.pixels[size_t(y) * size_t(sheet.width) + size_t(x)] & 0xff) != 0) {
                ADD_FAILURE() << "ink in character " << c << " at " << cx << "," << cy;
                // Stops at the fifth pixel, as one misplaced glyph could otherwise report a
                // failure for each of its pixels.
                if (++inkInBands == 5)
                    return;
            }
        }
}

}  // namespace
}  // namespace QEL::tools
