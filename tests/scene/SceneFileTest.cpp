/*
 * Feeds hand-built scene files to SceneFile::load and checks what it keeps, converts or refuses.
 * The helper functions build one section each, and fullScene joins them behind a header in the
 * order the loader reads: meshes, materials, objects, lights, entities. Later tests cut that scene
 * at each possible length or corrupt a single count or index, and expect an exception that
 * explains the problem. Part geometry is made through a recording device, so the streams, indices
 * and builds can be inspected.
 */
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "scene/SceneFile.h"
#include "graphics/RenderSystem.h"
#include "tests/scene/SceneBytes.h"
#include "tests/graphics/ExpectException.h"
#include "tests/graphics/RecordingDevice.h"

namespace QEL::test {
namespace {

// One zero count for each of the five sections, 20 bytes in all.
SceneBytes emptySections()
{
    return SceneBytes().int32(0).int32(0).int32(0).int32(0).int32(0);
}

// One mesh with one triangle, whose first vertex has texture coordinate (0.25, 0.75).
SceneBytes meshSection()
{
    // After the mesh and part counts come the part's material id, 5, its vertex count and its
    // index count, then the vertices and finally the indices 0, 2, 1. Both counts come ahead of
    // the data they describe.
    return SceneBytes()
        .int32(1)  // meshes
        .int32(1)  // parts
        .int32(5)
        .int32(3)
        .int32(3)
        .vertex(1, 2, 3, 0.25f, 0.75f)
        .vertex(-1, 5, 3)
        .vertex(0, 2, -4)
        .int32(0)
        .int32(2)
        .int32(1);
}

// "stone" (quoted value kept), "plain", and a multi-material listing both.
SceneBytes materialSection()
{
    // A material begins with the number of materials it lists. Zero means an ordinary one,
    // followed by its name, a property count and key and value pairs. The third entry lists two,
    // so two indices follow and it has neither name nor properties.
    return SceneBytes()
        .int32(3)
        .int32(0)
        .string("stone")
        .int32(2)
        .string("diffusemap")
        .string("\"rock.tga\"")
        .string("shininess")
        .string("0.5")
        .int32(0)
        .string("plain")
        .int32(0)
        .int32(2)
        .int32(1)
        .int32(0);
}

SceneBytes objectSection()
{
    // One object: mesh index, material index, position and a four-part orientation. Material 2 is
    // the multi-material of materialSection, so the two sections belong together.
    return SceneBytes().int32(1).int32(0).int32(2).floats({10, 20, 30}).floats({0.5f, 0.5f, -0.5f, 0.5f});
}

SceneBytes lightSection()
{
    // A light is seven floats: position, colour and range.
    return SceneBytes().int32(1).floats({1, 2, 3, 1, 0.5f, 0.25f, 50});
}

// A quoted type name, a repeated key, a value of one quote and a quoted value.
SceneBytes entitySection()
{
    // An entity is a type name, seven floats of placement, a property count and its pairs. The
    // first has four pairs, two of them with the key "speed".
    return SceneBytes()
        .int32(2)
        .string("\"zombie\"")
        .floats({4, 5, 6, 1, 0, 0, 0})
        .int32(4)
        .string("speed")
        .string("1")
        .string("door")
        .string("\"")
        .string("speed")
        .string("2")
        .string("\"key\"")
        .string("\"a b\"")
        .string("cannon")
        .floats({0, 0, 0, 0, 0, 1, 0})
        .int32(0);
}

SceneBytes fullScene()
{
    // Sections carry no tag, just their counts, so the loader can tell them apart by order alone
    // and the order here must not change.
    return SceneBytes()
        .header()
        .append(meshSection())
        .append(materialSection())
        .append(objectSection())
        .append(lightSection())
        .append(entitySection());
}

// Holds one SceneFile to load into, next to the device of the base fixture. Tests that load
// several files make their own SceneFile, so that nothing from an earlier load is mistaken for a
// result.
class SceneFileLoad : public DeviceTest {
protected:
    void load(const SceneBytes& bytes, size_t length = SIZE_MAX)
    {
        scene.load(&device, bytes.write("scene.qel3d", length));
    }

    // Looks up a vertex stream in the first part of the first mesh, by usage, index 0 and data
    // type. T has to match the data type: float for Float2, Float3 and Float4, uint32_t for
    // PackedColour. The pointer is into the buffer and is valid as long as the geometry is.
    template <typename T>
    const T* stream(int usage, int dataType)
    {
        Renderable& geometry = *scene.meshes.at(0).at(0).geometry;
        VertexBuffer* buffer = geometry.vertices.find({usage, 0, dataType});
        EXPECT_NE(buffer, nullptr);
        return buffer ? reinterpret_cast<const T*>(buffer->bytes()) : nullptr;
    }

    SceneFile scene;
};

TEST_F(SceneFileLoad, OnlyHeaderAndZeroCountsIsAnEmptyScene)
{
    load(SceneBytes().header().append(emptySections()));
    EXPECT_TRUE(scene.meshes.empty());
    EXPECT_TRUE(scene.materials.empty());
    EXPECT_TRUE(scene.objects.empty());
    EXPECT_TRUE(scene.lights.empty());
    EXPECT_TRUE(scene.entityRecords.empty());
    EXPECT_FALSE(scene.instanced);
}

TEST_F(SceneFileLoad, AnotherMagicOrVersionLeavesTheSceneEmptyWithoutError)
{
    // Versions just above and below 160, then a changed last letter of the magic. A valid mesh
    // section follows in each file, so an empty result shows that reading stopped at the header.
    for (SceneBytes head : {SceneBytes().header(161), SceneBytes().header(159), SceneBytes().text("F3DG").int32(160)}) {
        SceneFile other;
        other.load(&device, head.append(meshSection()).write("other.qel3d"));
        EXPECT_TRUE(other.meshes.empty());
    }
    // Covers all three files at once: none of them made anything on the device.
    EXPECT_TRUE(device.created.empty());
}

TEST_F(SceneFileLoad, PartGeometryHasFiveStreamsFlippedVAndTheFixedColour)
{
    load(fullScene());
    ASSERT_EQ(scene.meshes.size(), 1u);
    ASSERT_EQ(scene.meshes[0].size(), 1u);
    const MeshPart& part = scene.meshes[0][0];
    // The id is kept as stored, although the scene holds just three materials; for a part it is
    // not checked against them, as it is for objects.
    EXPECT_EQ(part.materialId, 5);
    const auto& geometry = static_cast<const RecordingRenderable&>(*part.geometry);
    EXPECT_EQ(geometry.dynamic, 0);
    EXPECT_EQ(geometry.primitiveType, TriangleList);
    EXPECT_EQ(geometry.indices, (std::vector<uint32_t>{0, 2, 1}));
    EXPECT_EQ(geometry.vertices.vertexCount, 3);
    EXPECT_EQ(geometry.builds, 1);

    std::vector<std::pair<int, int>> elements;
    for (const auto& buffer : geometry.vertices.buffers)
        elements.emplace_back(buffer->element.usage, buffer->element.dataType);
    // Pairs of usage and data type in stream order: position, normal, texture coordinate, tangent
    // and colour, using the Direct3D usage numbers.
    EXPECT_EQ(elements, (std::vector<std::pair<int, int>>{{0, 2}, {3, 2}, {5, 1}, {6, 3}, {10, 4}}));

    const float* uv = stream<float>(UsageTexCoord, Float2);
    EXPECT_EQ(uv[0], 0.25f);
    // The flip is a change of sign: 0.75 in the file becomes -0.75, not 0.25.
    EXPECT_EQ(uv[1], -0.75f);
    const float* position = stream<float>(UsagePosition, Float3);
    // Element 3 is the x of the second vertex, since the position stream holds nothing but three
    // floats per vertex.
    EXPECT_EQ(position[3], -1.0f);
    EXPECT_EQ(stream<float>(UsageNormal, Float3)[1], 1.0f);
    EXPECT_EQ(stream<float>(UsageTangent, Float4)[3], 1.0f);
    const uint32_t* colours = stream<uint32_t>(UsageColour, PackedColour);
    // The file's 48-byte vertex has no colour. The loader fills in this constant for each vertex,
    // and its bits are those of the float -1.
    EXPECT_EQ(colours[0], 0xBF800000u);
    EXPECT_EQ(colours[2], 0xBF800000u);

    // Taken per axis over the three vertices, so the corners need not be vertices: x and z of the
    // minimum come from the second and the third one.
    EXPECT_EQ(part.boundsMin, (Vector3{-1, 2, -4}));
    EXPECT_EQ(part.boundsMax, (Vector3{1, 5, 3}));
}

TEST_F(SceneFileLoad, MaterialsObjectsAndLightsAreReadAsStored)
{
    load(fullScene());
    ASSERT_EQ(scene.materials.size(), 3u);
    EXPECT_EQ(scene.materials[0].name, "stone");
    // Material values keep their quotes, unlike the entity values checked in the next test.
    EXPECT_EQ(scene.materials[0].properties, (PropertySet{{"diffusemap", "\"rock.tga\""}, {"shininess", "0.5"}}));
    EXPECT_FALSE(scene.materials[1].isMulti());
    EXPECT_EQ(scene.materials[2].multiMaterial, (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(scene.materials[2].name.empty());

    ASSERT_EQ(scene.objects.size(), 1u);
    EXPECT_EQ(scene.objects[0].meshIndex, 0);
    EXPECT_EQ(scene.objects[0].materialIndex, 2);
    // The file stores position and orientation; the last member, 1, is not read from it.
    EXPECT_EQ(scene.objects[0].placement, (EntityPlacement{{10, 20, 30}, {0.5f, 0.5f, -0.5f, 0.5f}, 1}));

    ASSERT_EQ(scene.lights.size(), 1u);
    EXPECT_EQ(scene.lights[0].position, (Vector3{1, 2, 3}));
    EXPECT_EQ(scene.lights[0].colour, (Vector3{1, 0.5f, 0.25f}));
    EXPECT_EQ(scene.lights[0].range, 50);
}

TEST_F(SceneFileLoad, EntityRecordsLoseQuotesAndKeepTheLastOfARepeatedKey)
{
    load(fullScene());
    ASSERT_EQ(scene.entityRecords.size(), 2u);
    const SceneEntityRecord& zombie = scene.entityRecords[0];
    EXPECT_EQ(zombie.typeName, "zombie");
    EXPECT_EQ(zombie.placement, (EntityPlacement{{4, 5, 6}, {1, 0, 0, 0}, 1}));
    // Four pairs in the file become three. The second "speed" replaces the first, a value that is
    // a single quote becomes empty, and "a b" loses its quotes. Quotes are removed from values and
    // type names but not from keys, so the key stays "\"key\"".
    EXPECT_EQ(zombie.properties, (PropertySet{{"\"key\"", "a b"}, {"door", ""}, {"speed", "2"}}));
    EXPECT_EQ(scene.entityRecords[1].typeName, "cannon");
    EXPECT_EQ(scene.entityRecords[1].placement.orientation, (Quaternion{0, 0, 1, 0}));
}

TEST_F(SceneFileLoad, EveryTruncationThrowsAClearException)
{
    SceneBytes bytes = fullScene();
    // Runs from an empty file to one byte short of the whole; the full length is left out because
    // it loads. A file cut inside the header must throw too, whereas a complete but different
    // header is passed over silently.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SceneFile truncated;
        try {
            truncated.load(&device, bytes.write("truncated.qel3d", length));
            ADD_FAILURE() << "no exception for " << length << " of " << bytes.size() << " bytes";
        } catch (const Exception& e) {
            // Depending on where the cut falls, either the loader's own check or the file reader
            // notices first, so both modules are accepted.
            EXPECT_TRUE(e.module == "QELGame (SceneFile)" || e.module == "QEL CORE (InputFile)")
                << length << ": " << e.module;
        }
    }
}

// what becomes the test's name, bytes is the whole file, and detail is the text expected after the
// path in the exception's description.
struct CorruptCase {
    const char* what;
    SceneBytes bytes;
    const char* detail;
};

class SceneFileCorrupt : public SceneFileLoad, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SceneFileCorrupt, ThrowsBeforeAllocating)
{
    const CorruptCase& corrupt = GetParam();
    std::string path = corrupt.bytes.write("corrupt.qel3d");
    try {
        scene.load(&device, path);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.module, "QELGame (SceneFile)");
        EXPECT_EQ(e.error, "Corrupt scene file");
        // The whole text is compared, so the counts, indices and remaining bytes in detail have to
        // match exactly.
        EXPECT_EQ(e.description, path + ": " + corrupt.detail);
    }
}

// Opens one mesh with one part; the argument supplies the rest, beginning with the part's material
// id.
SceneBytes withParts(const SceneBytes& part)
{
    return SceneBytes().header().int32(1).int32(1).append(part);
}

// The scene has one mesh and three materials, so mesh 0 and materials 0 to 2 are valid. The file
// ends right after the object, which means the bad index must be reported before the light count
// is read.
SceneBytes withObject(int32_t mesh, int32_t material)
{
    return SceneBytes()
        .header()
        .append(meshSection())
        .append(materialSection())
        .int32(1)
        .int32(mesh)
        .int32(material)
        .floats({0, 0, 0, 1, 0, 0, 0});
}

// The bytes left are counted at the moment of the check. For 100 vertices there is one of 48
// bytes, while 4800 are needed. The index count is read before the vertices but checked after
// them: once the single vertex is consumed, 4 bytes remain for a million indices. Indices in range
// run to count minus one, so index 2 fails with 2 vertices and material 1 fails with 1 material.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileCorrupt,
    ::testing::Values(
        CorruptCase{"huge mesh count", SceneBytes().header().int32(0x7fffffff),
                    "mesh count 2147483647 does not fit in the 0 bytes left"},
        CorruptCase{"negative part count", SceneBytes().header().int32(1).int32(-1),
                    "part count -1 does not fit in the 0 bytes left"},
        CorruptCase{"vertex count beyond the file",
                    withParts(SceneBytes().int32(0).int32(100).int32(0).vertex(0, 0, 0)),
                    "vertex count 100 does not fit in the 48 bytes left"},
        CorruptCase{"index count beyond the file",
                    withParts(SceneBytes().int32(0).int32(1).int32(1000000).vertex(0, 0, 0).int32(0)),
                    "index count 1000000 does not fit in the 4 bytes left"},
        CorruptCase{
            "index outside the vertices",
            withParts(
                SceneBytes().int32(0).int32(2).int32(3).vertex(0, 0, 0).vertex(1, 0, 0).int32(0).int32(1).int32(2)),
            "index 2 of mesh 0 part 0 is outside its 2 vertices"},
        CorruptCase{"string longer than the file",
                    SceneBytes().header().int32(0).int32(1).int32(0).int32(1 << 30).text("abc"),
                    "string length 1073741824 does not fit in the 3 bytes left"},
        CorruptCase{"negative string length", SceneBytes().header().int32(0).int32(1).int32(0).int32(-5),
                    "string length -5 does not fit in the 0 bytes left"},
        CorruptCase{"multi-material listing a missing material",
                    SceneBytes().header().int32(0).int32(1).int32(1).int32(1).append(emptySections()),
                    "multi-material 0 lists material 1 of 1"},
        CorruptCase{"object naming a missing mesh", withObject(1, 0), "object 0 names mesh 1 of 1"},
        CorruptCase{"object naming a missing material", withObject(0, -1), "object 0 names material -1 of 3"},
        CorruptCase{"property count beyond the file",
                    SceneBytes()
                        .header()
                        .int32(0)
                        .int32(0)
                        .int32(0)
                        .int32(0)
                        .int32(1)
                        .string("zombie")
                        .floats({0, 0, 0, 1, 0, 0, 0})
                        .int32(9),
                    "property count 9 does not fit in the 0 bytes left"}),
    [](const auto& info) {
        // GoogleTest does not accept spaces or hyphens in the name of a parameterised test, so
        // "huge mesh count" becomes huge_mesh_count. Names must stay distinct after the
        // replacement.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Geometry needs both the device given to load and a current device for its streams; a
// scene without meshes needs neither.
TEST_F(SceneFileLoad, MeshesNeedADeviceAndAnEmptySceneDoesNot)
{
    const std::string path = fullScene().write("devices.qel3d");
    // The local SceneFile hides the fixture's member, so each attempt starts from an empty scene.
    auto expectNoDevice = [&](RenderDevice* given) {
        SceneFile scene;
        expectException([&] { scene.load(given, path); }, "QELGame (SceneFile)", "No render device",
                        path + ": the scene's meshes need a render device");
    };
    expectNoDevice(nullptr);
    // Removes the current device while the fixture's own device still exists. The next call
    // therefore passes a valid pointer and must fail for lack of a current device.
    RenderSystem::instance().reset();
    expectNoDevice(&device);
    expectNoDevice(nullptr);

    SceneFile empty;
    empty.load(nullptr, SceneBytes().header().append(emptySections()).write("empty.qel3d"));
    EXPECT_TRUE(empty.meshes.empty());
}

// Needs no fixture: the null device does not matter, since reading fails before any mesh could ask
// for one. A missing file is reported by the first read and comes from the file reader, not from
// SceneFile.
TEST(SceneFileMissing, FirstReadThrowsFileNotOpened)
{
    SceneFile scene;
    try {
        scene.load(nullptr, "no/such/scene.qel3d");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.module, "QEL CORE (InputFile)");
        EXPECT_EQ(e.error, "File not opened: no/such/scene.qel3d");
        EXPECT_EQ(e.description, "Cannot Read a closed file");
    }
}

}  // namespace
}  // namespace QEL::test
