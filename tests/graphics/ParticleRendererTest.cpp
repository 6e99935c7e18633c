/*
 * Checks how camera-facing quads are built, sorted and batched without a graphics API: the
 * fixture's device writes state changes and draws as text lines, and most tests compare those with
 * expected lines. The fixture owns the billboards and lends them to a renderer by pointer. A draw
 * sorts them far to near, fills the vertex streams chunk by chunk and issues the draw calls.
 * Counts in the expected draw lines are triangles, so one quad shows as 2.
 */
#include "graphics/ParticleRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/Billboard.h"
#include "tests/graphics/RecordingDevice.h"

namespace QEL::test {
namespace {

// The tolerance is needed because a corner rotated in floating point need not land exactly on a
// whole number.
void expectVector(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class ParticleRendererTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        camera.setPerspective(60, 1.333f, 1, 1000);
        camera.setFrame({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    }

    // `count` billboards from near to far, all with `material`, glowing where `glows` says.
    void addBillboards(int count, Pass* material, bool (*glows)(int) = nullptr)
    {
        // The index restarts at 0 in each call, so separate calls put their billboards at the same
        // depths, from 2 upwards. Adding near ones first leaves it to the renderer to reverse
        // them.
        for (int i = 0; i < count; ++i) {
            Billboard& billboard = *billboards.emplace_back(std::make_unique<Billboard>());
            billboard.position = {0, 0, 2.0f + i};
            billboard.material = material;
            billboard.flags = glows != nullptr && glows(i) ? Billboard::Glows : 0;
            renderer.add(&billboard);
        }
    }

    // A pass whose application shows up in the log as "states 9=<id>".
    Pass& material(uint32_t id)
    {
        // The pass lives on the heap, so the returned reference stays valid when the vector grows.
        Pass& pass = *materials.emplace_back(std::make_unique<Pass>());
        pass.getRenderStates()->setState(RenderState::AlphaReference, id);
        pass.useRenderStates();
        return pass;
    }

    RecordingCamera camera{device.log};
    ParticleRenderer renderer{500};
    // Declared after the renderer and so destroyed before it: a dying billboard takes itself off
    // its renderer's list, which must still exist then.
    std::vector<std::unique_ptr<Billboard>> billboards;
    std::vector<std::unique_ptr<Pass>> materials;
};

TEST(BillboardTest, QuadFacesTheCameraAndTurnsWithRotation)
{
    Log log;
    RecordingCamera camera(log);
    // With right along z and up along y, the quad lies in a plane of constant x.
    camera.right = {0, 0, 1};
    camera.up = {0, 1, 0};
    Billboard billboard;
    billboard.position = {1, 2, 3};
    billboard.size = 2;
    billboard.colour = {1, 0.5f, 0, 1};

    QuadVertex quad[4];
    billboard.writeQuad(camera, quad);
    // The size is a half extent: y spans 2 - 2 = 0 to 2 + 2 = 4, and z spans 3 - 2 = 1 to 3 + 2 =
    // 5. Corners run from minus right, minus up, round by plus right; v is 1 at the bottom and 0
    // at the top.
    const Vector3 corners[4] = {{1, 0, 1}, {1, 0, 5}, {1, 4, 5}, {1, 4, 1}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        expectVector(quad[i].position, corners[i]);
        // Packed as alpha, red, green, blue from the high byte down. Green 0.5 * 255 = 127.5 is
        // cut to 127, which is 7F.
        EXPECT_EQ(quad[i].colour, 0xFFFF7F00u);
        EXPECT_EQ(std::pair(quad[i].u, quad[i].v), std::pair(uv[i][0], uv[i][1]));
    }

    billboard.rotation = 90;
    billboard.writeQuad(camera, quad);
    // Rotation is in degrees. A quarter turn moves each corner to where the next one was, while
    // the texture coordinates stay with their corner.
    const Vector3 turned[4] = {{1, 0, 5}, {1, 4, 5}, {1, 4, 1}, {1, 0, 1}};
    for (int i = 0; i < 4; ++i)
        expectVector(quad[i].position, turned[i]);
}

TEST_F(ParticleRendererTest, QuadBatchIsADynamicTriangleListInThreeStreams)
{
    QuadBatch batch(2);
    Renderable& geometry = *batch.renderable();
    EXPECT_EQ(geometry.dynamic, 1);
    EXPECT_EQ(geometry.primitiveType, TriangleList);
    // Two triangles share the diagonal from corner 0 to corner 2; the second quad repeats the
    // pattern with 4 added.
    EXPECT_EQ(geometry.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    ASSERT_EQ(geometry.vertices.buffers.size(), 3u);
    EXPECT_EQ(geometry.vertices.buffers[0]->element, (VertexElement{UsagePosition, 0, Float3}));
    EXPECT_EQ(geometry.vertices.buffers[1]->element, (VertexElement{UsageColour, 0, PackedColour}));
    EXPECT_EQ(geometry.vertices.buffers[2]->element, (VertexElement{UsageTexCoord, 0, Float2}));
    EXPECT_EQ(geometry.vertices.buffers[0]->count, 8);

    // Just the first corner gets values, and it is the one read back below.
    QuadVertex corners[4] = {{{1, 2, 3}, 0xAABBCCDD, 0.5f, 0.25f}};
    batch.setQuad(1, corners);
    float position[3], uv[2];
    uint32_t colour;
    // Quad 1 starts at vertex 4, so the byte offsets are 4 times the element size: 48 for
    // positions, 16 for colours and 32 for texture coordinates.
    std::memcpy(position, geometry.vertices.buffers[0]->bytes() + 4 * 12, sizeof position);
    std::memcpy(&colour, geometry.vertices.buffers[1]->bytes() + 4 * 4, sizeof colour);
    std::memcpy(uv, geometry.vertices.buffers[2]->bytes() + 4 * 8, sizeof uv);
    EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(colour, 0xAABBCCDDu);
    EXPECT_EQ(std::pair(uv[0], uv[1]), std::pair(0.5f, 0.25f));
}

TEST_F(ParticleRendererTest, SortsFarToNearByViewProjectionDepth)
{
    addBillboards(3, nullptr);
    // The depths are now 3, 2, 4 in add order, neither ascending nor descending, so the expected
    // order can't come from keeping or reversing the list.
    std::swap(billboards[0]->position, billboards[1]->position);
    renderer.draw(camera, nullptr, 0);
    const Matrix4& vp = camera.viewProjection();
    float previous = 1e30f;
    for (const Billboard* billboard : renderer.billboards()) {
        // x and y are 0, which leaves the z term and the translation row of the product. The draw
        // stores this depth in the billboard and reorders the renderer's own list.
        EXPECT_FLOAT_EQ(billboard->depth, billboard->position.z * vp(2, 2) + vp(3, 2));
        EXPECT_LT(billboard->depth, previous);
        previous = billboard->depth;
    }
    EXPECT_EQ(renderer.billboards().front()->position.z, 4.0f);
}

TEST_F(ParticleRendererTest, ChunksHoldAtMostCapacityQuads)
{
    // Depths reach 1201, past the camera's far distance of 1000, yet every billboard is drawn: 500
    // + 500 + 200 quads make 1000 + 1000 + 400 triangles, through one reused renderable.
    addBillboards(1200, nullptr);
    renderer.draw(camera, nullptr, 0);
    EXPECT_EQ(device.linesStartingWith("draw"), (Log{"draw r0 1000", "draw r0 1000", "draw r0 400"}));
}

TEST_F(ParticleRendererTest, InterleavedMaterialsDrawOneQuadPerCall)
{
    Pass& even = material(1);
    Pass& odd = material(2);
    for (int i = 0; i < 4; ++i)
        addBillboards(1, i % 2 == 0 ? &even : &odd);
    // Each single add above gave depth 2. Distinct falling depths fix the sorted order, so the two
    // materials really alternate.
    for (int i = 0; i < 4; ++i)
        billboards[i]->position.z = static_cast<float>(10 - i);
    device.log.clear();
    renderer.draw(camera, nullptr, 0);
    // A change of material ends the run, so the first material is applied again when it returns
    // instead of its quads being gathered into one call.
    EXPECT_EQ(device.log, (Log{"states 9=1", "draw r0 2", "states 9=2", "draw r0 2", "states 9=1", "draw r0 2",
                               "states 9=2", "draw r0 2"}));
}

TEST_F(ParticleRendererTest, MaskSkipsBillboardsThatStillCountTowardsTheChunk)
{
    // Half of the billboards glow, and they alternate in depth order. The masked draw keeps 250 of
    // the first 500 and 100 of the last 200, giving 500 and 200 triangles. Had skipping come
    // before chunking, the 350 left would have fitted into one call.
    addBillboards(700, nullptr, [](int i) { return i % 2 == 0; });
    renderer.draw(camera, nullptr, Billboard::Glows);
    renderer.draw(camera, nullptr, 0);
    EXPECT_EQ(device.linesStartingWith("draw"), (Log{"draw r0 500", "draw r0 200", "draw r0 1000", "draw r0 400"}));
}

TEST_F(ParticleRendererTest, OwnPassDrawsBillboardsWithoutMaterial)
{
    renderer.getRenderStates()->setState(RenderState::DepthWrite, 0);
    renderer.useRenderStates();
    renderer.draw(camera, nullptr, 0);
    // The renderer applies its own pass even with nothing to draw.
    EXPECT_EQ(device.log, (Log{"states 3=0"}));

    addBillboards(1, nullptr);
    device.log.clear();
    renderer.draw(camera, nullptr, 0);
    // One application opens the draw, and the second comes when the run without a material starts.
    EXPECT_EQ(device.log, (Log{"states 3=0", "states 3=0", "draw r0 2"}));
}

TEST_F(ParticleRendererTest, BillboardBelongsToOneRendererAtATime)
{
    ParticleRenderer other(10);
    addBillboards(3, nullptr);
    Billboard* moved = billboards[1].get();
    // Adding to a second renderer takes the billboard off the first one's list, where the others
    // keep their order.
    other.add(moved);
    EXPECT_EQ(moved->renderer, &other);
    EXPECT_EQ(renderer.billboards(), (std::vector<Billboard*>{billboards[0].get(), billboards[2].get()}));
    // Removing through a renderer that doesn't hold the billboard changes nothing.
    renderer.remove(moved);
    EXPECT_EQ(other.billboards().size(), 1u);
    billboards[1].reset();
    EXPECT_TRUE(other.billboards().empty());
    // Clearing resets the back pointers but deletes no billboard, since the fixture owns them.
    renderer.clear();
    EXPECT_TRUE(renderer.billboards().empty());
    EXPECT_EQ(billboards[0]->renderer, nullptr);
}

}  // namespace
}  // namespace QEL::test
