/*
 * Checks the geometry side of the renderer against a recording device that logs draws and counts
 * uploads instead of drawing. Vertex elements describe a stream's usage and data type, the vertex
 * array keeps one buffer for each distinct element, and the renderable adds indices and a
 * primitive type, from which it derives how much to draw. Vertex and index counts are fixed once
 * they are set to something other than zero. Stream maps hold a limited list of elements and are
 * handed to draw.
 */
#include <gtest/gtest.h>

#include "graphics/RenderSystem.h"
#include "graphics/Renderable.h"
#include "graphics/StreamMap.h"
#include "tests/graphics/ExpectException.h"
#include "tests/graphics/RecordingDevice.h"

namespace QEL::test {
namespace {

const VertexElement Position{UsagePosition, 0, Float3};
const VertexElement TexCoord{UsageTexCoord, 0, Float2};

class GeometryTest : public DeviceTest {
protected:
    // Writes into the device's log, so its draws can be read back from there.
    RecordingRenderable mesh{0, device.log, "mesh"};
};

TEST(VertexElementTest, SizeFollowsDataType)
{
    // Types 0 to 3 grow by 4 bytes each, 4 to 6 have sizes of their own, and an unknown type such
    // as 7 or -1 has size 0.
    const int expected[] = {4, 8, 12, 16, 4, 4, 8, 0, 0};
    const int32_t types[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(VertexElement::dataTypeSize(types[i]), expected[i]) << "type " << types[i];
}

TEST_F(GeometryTest, OneBufferPerDistinctElement)
{
    mesh.vertices.addStream(Position);
    // An exact duplicate adds nothing. A different data type or usage index makes a new element,
    // so four calls leave three buffers.
    mesh.vertices.addStream(Position);
    mesh.vertices.addStream({UsagePosition, 0, Float4});
    mesh.vertices.addStream({UsagePosition, 1, Float3});
    ASSERT_EQ(mesh.vertices.buffers.size(), 3u);
    EXPECT_EQ(mesh.vertices.find(Position), mesh.vertices.buffers[0].get());
    EXPECT_EQ(mesh.vertices.find({UsagePosition, 1, Float3}), mesh.vertices.buffers[2].get());
    EXPECT_EQ(mesh.vertices.find(TexCoord), nullptr);
}

TEST_F(GeometryTest, StreamsAreSizedByTheVertexCountWhicheverComesFirst)
{
    mesh.vertices.addStream(Position);
    mesh.vertices.setVertexCount(100);
    mesh.vertices.addStream(TexCoord);
    // Position was added before the count and TexCoord after it; both must end up with 100
    // vertices, that is 1200 and 800 bytes.
    for (auto [element, stride] : {std::pair{Position, 12}, std::pair{TexCoord, 8}}) {
        VertexBuffer* buffer = mesh.vertices.find(element);
        EXPECT_EQ(buffer->count, 100);
        EXPECT_EQ(buffer->stride, stride);
        EXPECT_EQ(buffer->data.size(), 100u * stride);
    }
}

TEST_F(GeometryTest, CountsCanBeSetOnlyOnce)
{
    // Zero does not count as setting, so the 4 that follows is still accepted and only the next
    // change throws.
    mesh.vertices.setVertexCount(0);
    mesh.vertices.setVertexCount(4);
    mesh.setIndexCount(0);
    mesh.setIndexCount(6);
    const char* description = "It's not possible to change the number of vertices in a vertex buffer Array.";
    expectException([&] { mesh.vertices.setVertexCount(8); }, "QEL Graphics (VertexBufferArray)",
                    "Cannot resize vertex buffer", description);
    expectException([&] { mesh.setIndexCount(12); }, "QEL Graphics (Renderable)", "Cannot resize index buffer",
                    description);
    // The refused calls leave counts and data as they were.
    EXPECT_EQ(mesh.vertices.vertexCount, 4);
    EXPECT_EQ(mesh.indexCount, 6);
    EXPECT_EQ(mesh.indices.size(), 6u);
}

TEST_F(GeometryTest, PrimitiveCountByType)
{
    struct Case {
        int type, indices, primitives;
    };
    // Lists divide and drop the remainder (7 indices make 3 lines), strips and fans subtract 1 for
    // lines or 2 for triangles, and the result never falls below 0. Points and the unknown type 42
    // give 0.
    const Case cases[] = {
        {PointList, 10, 0},     {LineList, 7, 3},     {LineStrip, 7, 6},
        {TriangleList, 36, 12}, {TriangleList, 8, 2}, {TriangleStrip, 2, 0},
        {TriangleStrip, 5, 3},  {TriangleFan, 6, 4},  {TriangleFan, 1, 0},
        {LineStrip, 0, 0},      {42, 9, 0},
    };
    for (const Case& c : cases) {
        // A new renderable for each case, since an index count cannot be changed once set.
        RecordingRenderable renderable(0, device.log, "r");
        renderable.primitiveType = c.type;
        renderable.setIndexCount(c.indices);
        EXPECT_EQ(renderable.primitiveCount(), c.primitives) << "type " << c.type << ", " << c.indices << " indices";
    }
}

TEST_F(GeometryTest, DrawClampsTheCount)
{
    mesh.setIndexCount(36);
    RecordingStreamMap map(device.log);
    // With 36 indices there are 12 triangles. -1 asks for all of them, 50 is cut to 12, any other
    // negative count becomes 0, and 7 and 0 pass unchanged.
    for (int count : {-1, 50, -5, 7, 0})
        mesh.draw(&map, count);
    EXPECT_EQ(device.linesStartingWith("draw"),
              (Log{"draw mesh 12", "draw mesh 12", "draw mesh 0", "draw mesh 7", "draw mesh 0"}));
    EXPECT_EQ(mesh.lastMap, &map);
}

TEST_F(GeometryTest, BuildUploadsEveryStream)
{
    mesh.vertices.setVertexCount(3);
    mesh.vertices.addStream(Position);
    mesh.vertices.addStream(TexCoord);
    mesh.build();
    for (auto& buffer : mesh.vertices.buffers)
        EXPECT_EQ(static_cast<RecordingBuffer&>(*buffer).uploads, 1);
}

TEST_F(GeometryTest, StreamMapHoldsSixteenElements)
{
    RecordingStreamMap map(device.log);
    // Sixteen different usage indices fill the map; the next element is refused by the return
    // value, not by an exception, and the map stays as it was.
    for (int i = 0; i < StreamMap::MaxElements; ++i)
        EXPECT_TRUE(map.addElement({UsageTexCoord, static_cast<uint8_t>(i), Float2}));
    EXPECT_FALSE(map.addElement(Position));
    EXPECT_EQ(map.elementCount, 16);
    EXPECT_EQ(map.elements[15], (VertexElement{UsageTexCoord, 15, Float2}));
}

TEST(GeometryWithoutDeviceTest, AddStreamDoesNothing)
{
    // Without a render system there is nothing to make a buffer with, so adding a stream must
    // leave the array empty.
    RenderSystem::instance().reset();
    VertexBufferArray array;
    array.addStream(Position);
    EXPECT_TRUE(array.buffers.empty());
}

}  // namespace
}  // namespace QEL::test
