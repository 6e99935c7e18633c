/*
 * Compiles a small level from text held in memory and checks the resulting scene: where entities
 * and zones land, how solid cells merge into boxes, how the geometry is oriented, where the exit's
 * picture lies, and which errors faulty text raises. The tests put the shared declarations in
 * front of a map or a faulty line and pass the whole through compile(), which parses the text and
 * then compiles it against the inline materials. Expected numbers are worked out by hand from
 * these strings, so editing a string means recalculating them.
 */
#include "tools/ContentError.h"
#include "tools/LevelCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace QEL::tools {
namespace {

const char* const header = R"(# a test level
backdrop back
border rock
portal glow
tile # rock
deadly ^ lava
light * colour=#ff8000 range=200
message 1 w=2 h=3 text="Hello\nthere"
cannon 2 mode=right gun=gas
sound 3 file=drip.wav volume=0.5
reverb 4 w=1 h=2 value=cave
final 5 w=1 h=1
checkpoint 6 w=1 h=2
)";

// Cells are 32 units wide, with columns counted from the left and rows from the bottom. P is in
// column 1, row 2, so its centre is (1 * 32 + 16, 2 * 32 + 16) = (48, 80). The characters P, z, E
// and | work without a declaration in the header.
const char* const map = R"(map
##########
#  *     #
#P1 2 36E#
#  z|45 E#
###^^#####
end
)";

// No declaration names the last material, and two others share a diffuse map, so the geometry test
// shows that materials are kept by use and told apart by name rather than by texture.
const char* const library = R"(
material rock diffusemap=rock_d.tga normalmap=rock_n.tga
material lava diffusemap=lava_d.tga emissivemap=lava_e.tga
material back diffusemap=rock_d.tga diffusecolor="90 90 90"
material glow diffusemap=portal.tga additive=true
material unused diffusemap=x.tga
)";

SceneData compile(const std::string& text)
{
    return compileLevel(parseLevel(text, "test.lvl"), MaterialLibrary::parse(library, "materials"));
}

// Returns the first record of the type that has the property, or the first of the type when the
// key is empty. The reference points into the scene, which must outlive it.
const SceneEntityRecord& entityWith(const SceneData& scene, const std::string& type, const std::string& key)
{
    auto it = std::find_if(scene.entityRecords.begin(), scene.entityRecords.end(), [&](const SceneEntityRecord& e) {
        return e.typeName == type && (key.empty() || e.properties.count(key));
    });
    if (it == scene.entityRecords.end())
        throw std::runtime_error("no " + type + " with " + key);
    return *it;
}

TEST(LevelCompiler, PlacesEntitiesAtCellCentresAndZonesFromTheirMarkerCell)
{
    SceneData scene = compile(std::string(header) + map);
    struct Case {
        std::string type, key;
        Vector3 position;
        Properties properties;
    };
    // A zone's marker is its lower left cell, and its position is the middle of its bottom edge.
    // Marker 1 is in column 2, row 2, so its cell starts at (64, 64); two cells of width put the
    // middle at x = 64 + 32 = 96, while y stays 64. Neighbouring cells of one kind merge: the two
    // E cells give one exit 64 high, the two ^ cells one deadzone 64 wide.
    const std::vector<Case> cases = {
        {"player", "", {48, 80, 0}, {}},
        {"zombie", "", {112, 48, 0}, {}},
        {"cannon", "mode", {144, 80, 0}, {{"mode", "right"}, {"gun", "gas"}}},
        {"sound", "file", {208, 80, 0}, {{"file", "drip.wav"}, {"volume", "0.5"}}},
        {"collision",
         "message",
         {96, 64, 0},
         {{"message", "Hello\nthere"}, {"width", "64"}, {"height", "96"}, {"lenght", "64"}}},
        {"collision", "sound", {176, 32, 0}, {{"sound", "cave"}, {"width", "32"}, {"height", "64"}, {"lenght", "64"}}},
        {"collision", "final", {208, 32, 0}, {{"final", "true"}, {"width", "32"}, {"height", "32"}, {"lenght", "64"}}},
        {"collision",
         "checkpoint",
         {240, 64, 0},
         {{"checkpoint", "true"}, {"width", "32"}, {"height", "64"}, {"lenght", "64"}}},
        {"collision", "exit", {272, 32, 0}, {{"exit", "true"}, {"width", "32"}, {"height", "64"}, {"lenght", "64"}}},
        {"collision",
         "deadzone",
         {128, 0, 0},
         {{"deadzone", "true"}, {"width", "64"}, {"height", "32"}, {"lenght", "64"}}},
        {"collision",
         "enemyclip",
         {144, 32, 0},
         {{"enemyclip", "true"}, {"width", "32"}, {"height", "32"}, {"lenght", "64"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " " + c.key);
        const SceneEntityRecord& e = entityWith(scene, c.type, c.key);
        EXPECT_EQ(e.placement.position, c.position);
        // Compares the complete property map, so an extra property fails as well as a missing or
        // different one.
        EXPECT_EQ(e.properties, c.properties);
        EXPECT_EQ(e.placement.orientation, Quaternion{});
    }
    EXPECT_EQ(scene.entityRecords.front().typeName, "player");
    ASSERT_EQ(scene.lights.size(), 1u);
    EXPECT_EQ(scene.lights[0].position, (Vector3{112, 112, -48}));
    EXPECT_EQ(scene.lights[0].colour, (Vector3{1, 128 / 255.0f, 0}));
    EXPECT_EQ(scene.lights[0].range, 200.0f);
}

TEST(LevelCompiler, SolidCellsBecomeFewPlainBoxes)
{
    SceneData scene = compile(std::string(header) + map);
    float solidArea = 0;
    int solids = 0;
    for (const SceneEntityRecord& e : scene.entityRecords) {
        // A plain solid has only its three size properties; every special zone carries a fourth
        // that names its purpose, which keeps it out of the sum.
        if (e.typeName != "collision" || e.properties.size() != 3)
            continue;
        ++solids;
        solidArea += std::stof(e.properties.at("width")) * std::stof(e.properties.at("height"));
    }
    // The top row has 10 solid cells, the sides 2 * 3 and the bottom row 3 + 5, which makes 24.
    // Overlapping boxes would raise the area and gaps would lower it. Whole numbers this small are
    // exact in a float, so plain equality works.
    EXPECT_EQ(solidArea, 24 * 32.0f * 32.0f) << "every plain solid cell, once";
    EXPECT_EQ(solids, 5) << "top row, two side columns, two floor pieces beside the lava";
}

TEST(LevelCompiler, GeometryFacesTheViewerWithConsistentTangentFrames)
{
    SceneData scene = compile(std::string(header) + map);
    ASSERT_EQ(scene.objects.size(), scene.meshes.size());
    std::set<std::string> names;
    for (const SceneMaterial& m : scene.materials)
        names.insert(m.name);
    EXPECT_EQ(names, (std::set<std::string>{"rock", "lava", "back", "glow"}));

    int frontFaces = 0;
    for (const SceneMesh& mesh : scene.meshes)
        for (const ScenePart& part : mesh.parts) {
            // Without indices the loop below would check nothing and still pass.
            ASSERT_FALSE(part.indices.empty());
            for (size_t i = 0; i < part.indices.size(); i += 3) {
                const SceneVertex& a = part.vertices[part.indices[i]];
                const SceneVertex& b = part.vertices[part.indices[i + 1]];
                const SceneVertex& c = part.vertices[part.indices[i + 2]];
                // Counter-clockwise as seen from the front: in a left-handed frame the
                // edge cross product points into the surface.
                EXPECT_LT(dot(cross(b.position - a.position, c.position - a.position), a.normal), 0.0f);
                // Adds one per triangle, not per face, so a rectangle facing the viewer along
                // negative z counts twice.
                frontFaces += a.normal.z == -1.0f;
            }
            for (const SceneVertex& v : part.vertices) {
                EXPECT_NEAR(length(v.normal), 1.0f, 1e-5f);
                EXPECT_NEAR(dot(v.normal, v.tangent), 0.0f, 1e-5f);
                EXPECT_EQ(std::fabs(v.handedness), 1.0f);
            }
        }
    EXPECT_GT(frontFaces, 2 * 30) << "at least the map's solid cells face the camera";
}

// The exit's picture spans twice the opening's width and one and a half times its height
// around the opening's centre, so that the doorway painted in the picture's middle covers
// the opening and its halo shines on the walls round it. The test map's exit opens over
// x 256..288, y 32..96.
TEST(LevelCompiler, ExitGlowGrowsAroundTheOpeningWithItsDoorwayOverIt)
{
    SceneData scene = compile(std::string(header) + map);
    std::vector<SceneVertex> corners;
    for (const SceneObject& object : scene.objects)
        if (scene.materials[size_t(object.materialIndex)].name == "glow")
            for (const ScenePart& part : scene.meshes[size_t(object.meshIndex)].parts)
                corners.insert(corners.end(), part.vertices.begin(), part.vertices.end());
    // Four corners mean one rectangle for both E cells together; a picture per cell would give
    // eight.
    ASSERT_EQ(corners.size(), 4u);
    for (const SceneVertex& corner : corners) {
        // The opening's centre is (272, 64) and its size 32 by 64, so the picture is 64 by 96: x
        // runs from 272 - 32 = 240 to 304, y from 64 - 48 = 16 to 112.
        EXPECT_EQ(corner.position.x, corner.u == 1.0f ? 304.0f : 240.0f);
        EXPECT_EQ(corner.position.y, corner.v == 1.0f ? 112.0f : 16.0f);
        EXPECT_EQ(corner.position.z, 16.0f) << "behind the play plane, in front of the backdrop";
    }
}

TEST(LevelCompiler, LinesOfBlanksAndCarriageReturnsAreSkipped)
{
    const SceneData scene = compile("\r\r\r\n \t\r\n" + std::string(header) + map);
    EXPECT_NO_THROW(entityWith(scene, "player", ""));
}

TEST(LevelCompiler, RejectsFaultyLevelsWithTheirLine)
{
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    std::string good(header);
    // Several cases have no map at all, so the faulty declaration has to be reported before the
    // absent map is.
    const std::vector<Case> cases = {
        {"no player", good + "map\n###\n#E#\n###\nend\n", "exactly one player"},
        {"two players", good + "map\n#####\n#PPE#\n#####\nend\n", "exactly one player"},
        {"no exit", good + "map\n###\n#P#\n###\nend\n", "needs an exit"},
        {"open ring", good + "map\n####\n#PE \n####\nend\n", "outer ring"},
        {"undeclared", good + "map\n#####\n#PQE#\n#####\nend\n", "test.lvl:16: undeclared map character 'Q'"},
        {"unclosed map", good + "map\n###\n", "not closed"},
        {"bad mode", good + "cannon 7 mode=up\n", "test.lvl:14: cannon mode"},
        {"bad gun", good + "cannon 7 mode=top gun=laser\n", "cannon gun"},
        {"bad reverb", good + "reverb 7 w=1 h=1 value=hall\n", "reverb value"},
        {"misspelt option", good + "sound 7 file=a.wav volum=1\n", "no option 'volum'"},
        {"taken character", good + "tile P rock\n", "already taken"},
        {"zone without size", good + "final 7 w=1\n", "needs the option h="},
        {"flat checkpoint", good + "checkpoint 7 w=1 h=0\n", "must be positive"},
        {"loud sound", good + "sound 7 file=a.wav volume=2\n", "0..1"},
        {"unknown setting", good + "gravity 9\n", "unknown declaration 'gravity'"},
        {"empty message", good + "message 7 w=1 h=1 text=\"\"\n", "a message needs a text"},
        {"dark light", good + "light 7 colour=#ffffff range=0\n", "light range must be positive"},
    };
    for (const Case& c : cases) {
        try {
            compile(c.text);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
    try {
        // parseLevel is not given the materials, so this name can only fail in compileLevel; the
        // rest of the level must therefore be valid, with a closed ring, one player and an exit.
        compile(std::string(header) + "tile % marble\n" + "map\n#####\n#P%E#\n#####\nend\n");
        ADD_FAILURE() << "unknown material: no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown material 'marble'"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace QEL::tools
