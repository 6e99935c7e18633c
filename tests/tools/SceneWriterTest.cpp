/*
 * Encodes small scenes and checks the bytes in three ways: by reading them back with the test
 * reader, by counting them, and by giving the writer indices that point at nothing. The sample
 * scene is the common base; the rejection cases each spoil one reference in a fresh copy of it.
 */
#include "tests/tools/SceneReader.h"
#include "tools/ContentError.h"
#include "tools/SceneWriter.h"

#include <gtest/gtest.h>

namespace QEL::tools {
namespace {

// Holds one mesh of two equal parts, a plain material and one that lists it twice, and one object,
// light and entity. The indices used by the rejection test depend on these numbers.
SceneData sampleScene()
{
    SceneData scene;
    ScenePart part;
    part.materialId = 5;
    // Only x differs between the vertices, so reading back {2, 2, 3} for the last one shows that
    // their order was kept.
    for (int k = 0; k < 3; ++k)
        part.vertices.push_back({{float(k), 2, 3}, {0, 0, -1}, 0.25f, 0.75f, {1, 0, 0}, -1.0f});
    part.indices = {0, 1, 2};
    scene.meshes.push_back({{part, part}});
    scene.materials.push_back({{}, "rock", {{"diffusemap", "rock_d.tga"}, {"shininess", "\"0.5\""}}});
    scene.materials.push_back({{0, 0}, "", {}});
    scene.objects.push_back({0, 1, {{1, 2, 3}, {0.5f, 0.5f, 0.5f, 0.5f}}});
    scene.lights.push_back({{4, 5, 6}, {1, 0.5f, 0.25f}, 250});
    scene.entityRecords.push_back({"zombie", {{7, 8, 0}, {}}, {{"message", "\"quoted\" start"}, {"mode", "aim"}}});
    return scene;
}

TEST(SceneWriter, HeaderAndSectionsReadBackInOrder)
{
    std::vector<uint8_t> bytes = encodeScene(sampleScene());
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "F3DF");

    test::ReadScene read = test::readScene(bytes);
    EXPECT_EQ(read.version, 160);
    const SceneData& data = read.data;
    ASSERT_EQ(data.meshes.size(), 1u);
    ASSERT_EQ(data.meshes[0].parts.size(), 2u);
    // The second part is looked at because it comes out right only if the first was read to its
    // exact end.
    const ScenePart& part = data.meshes[0].parts[1];
    EXPECT_EQ(part.materialId, 5);
    ASSERT_EQ(part.vertices.size(), 3u);
    EXPECT_EQ(part.vertices[2].position, (Vector3{2, 2, 3}));
    EXPECT_EQ(part.vertices[2].v, 0.75f);
    EXPECT_EQ(part.vertices[2].handedness, -1.0f);
    EXPECT_EQ(part.indices, (std::vector<uint32_t>{0, 1, 2}));

    ASSERT_EQ(data.materials.size(), 2u);
    EXPECT_EQ(data.materials[0].properties.at("shininess"), "\"0.5\"") << "material values are not stripped";
    EXPECT_EQ(data.materials[1].multiMaterial, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(data.objects[0].placement.orientation, (Quaternion{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(data.lights[0].range, 250.0f);
    ASSERT_EQ(data.entityRecords.size(), 1u);
    EXPECT_EQ(data.entityRecords[0].properties, sampleScene().entityRecords[0].properties)
        << "entity values that start with a quote survive the reader's stripping";
}

TEST(SceneWriter, SizeFollowsTheRecordLayout)
{
    SceneData scene;
    EXPECT_EQ(encodeScene(scene).size(), 8u + 5 * 4) << "magic, version and five zero counts";
    scene.lights.push_back({});
    // A light is seven floats, position, colour and range, hence 28 bytes.
    EXPECT_EQ(encodeScene(scene).size(), 8u + 5 * 4 + 28);
    scene.meshes.push_back({{ScenePart{0, {SceneVertex{}}, {}}}});
    // The mesh adds 4 bytes for its part count, 12 for the part's material id and two counts, and
    // 48 for a vertex of twelve floats. The whole comes to 28 + 28 + 64 = 120 bytes.
    EXPECT_EQ(encodeScene(scene).size(), 8u + 5 * 4 + 28 + 4 + 12 + 48);
}

TEST(SceneWriter, RejectsReferencesTheReaderWouldFollowOutOfRange)
{
    auto withObject = [](SceneObject object) {
        SceneData scene = sampleScene();
        scene.objects.push_back(object);
        return scene;
    };
    // The sample has one mesh and two materials, so 1 and 2 are the first indices out of range,
    // where a check off by one would show.
    EXPECT_THROW(encodeScene(withObject({1, 0, {}})), ContentError) << "mesh index";
    EXPECT_THROW(encodeScene(withObject({0, 2, {}})), ContentError) << "material index";
    SceneData badIndex = sampleScene();
    // With three vertices in the part, 2 is the last valid index and 3 the first invalid one.
    badIndex.meshes[0].parts[0].indices = {0, 1, 3};
    EXPECT_THROW(encodeScene(badIndex), ContentError);
    SceneData badMulti = sampleScene();
    badMulti.materials[1].multiMaterial = {7};
    EXPECT_THROW(encodeScene(badMulti), ContentError);
}

}  // namespace
}  // namespace QEL::tools
