/*
 * Checks which device calls stream maps and renderables make, using the log of a recording device.
 * The helpers map() and mesh() return built objects; a test then usually clears the log, builds or
 * draws, and compares what was recorded. Building creates device buffers and declarations, while
 * drawing binds streams, indices and declaration before the draw call. Draws share the module's
 * record of what was bound last, so several tests are about when a binding may be skipped and when
 * it has to be made again.
 */
#include <cstring>

#include "../graphics/ExpectException.h"
#include "ModuleFixture.h"
#include "render_d3d9/ModuleState.h"
#include "render_d3d9/Renderable.h"
#include "render_d3d9/StreamMap.h"
#include "render_d3d9/VertexBuffer.h"

namespace QEL::test {
namespace {

using gpu::Call;

const VertexElement Position{UsagePosition, 0, Float3};
const VertexElement Normal{UsageNormal, 0, Float3};
const VertexElement TexCoord{UsageTexCoord, 0, Float2};
const VertexElement Colour{UsageColour, 0, PackedColour};

const char* const RenderableModule = "QEL Direct3D 9 (Renderable)";

class GeometryTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        createDevice();
    }

    // The element's place in the list becomes its stream number. The cast to the module's own
    // class gives the tests access to declaration().
    std::unique_ptr<d3d9::StreamMap> map(std::initializer_list<VertexElement> elements)
    {
        auto result = std::unique_ptr<d3d9::StreamMap>(static_cast<d3d9::StreamMap*>(device->createStreamMap()));
        for (const VertexElement& element : elements)
            result->addElement(element);
        result->build();
        return result;
    }

    // A built mesh of 4 vertices and 6 indices with the given streams.
    std::unique_ptr<d3d9::Renderable> mesh(std::initializer_list<VertexElement> elements, int dynamic = 0,
                                           int primitiveType = TriangleList)
    {
        auto result =
            std::unique_ptr<d3d9::Renderable>(static_cast<d3d9::Renderable*>(device->createRenderable(dynamic)));
        result->primitiveType = primitiveType;
        result->setIndexCount(6);
        result->vertices.setVertexCount(4);
        for (const VertexElement& element : elements)
            result->vertices.addStream(element);
        // Gives 0, 1, 2, 3, 0, 1, so each index stays within the 4 vertices.
        for (int i = 0; i < 6; ++i)
            result->indices[i] = static_cast<uint32_t>(i % 4);
        result->build();
        return result;
    }

    int64_t bufferId(const d3d9::Renderable& renderable, const VertexElement& element) const
    {
        // The element must be one of the mesh's streams, as the result of find is used without a
        // check. The id is the one the log shows for the device buffer.
        auto* buffer = static_cast<d3d9::VertexBuffer*>(renderable.vertices.find(element));
        return static_cast<int64_t>(idOf(buffer->deviceBuffer()));
    }
};

TEST_F(GeometryTest, StreamMapElementsBecomeOneStreamEach)
{
    auto streams = map({Position, TexCoord, Colour, {UsageTangent, 1, Short4}});
    // Six numbers per element: stream, offset, type, method, usage, usage index. TexCoord, second
    // in the map, becomes 1, 0, 1, 0, 5, 0: stream 1, offset 0, two floats, default method,
    // texture coordinate 0. The offset stays 0 because no two elements share a stream. The group
    // starting with 0xFF is Direct3D's end marker.
    const std::vector<int64_t> expected = {0, 0,  2, 0, 0, 0, 1, 0, 1, 0,    5, 0,  2, 0, 4,
                                           0, 10, 0, 3, 0, 7, 0, 6, 1, 0xFF, 0, 17, 0, 0, 0};
    const std::vector<Call> declarations = calls("createVertexDeclaration");
    ASSERT_EQ(declarations.size(), 1u);
    // The last recorded number is left out, as it is not part of the element list.
    EXPECT_EQ(std::vector<int64_t>(declarations[0].ints.begin(), declarations[0].ints.end() - 1), expected);
    EXPECT_NE(streams->declaration(), nullptr);
}

TEST_F(GeometryTest, RefusedDeclarationThrowsAndLeavesTheMapUnbuilt)
{
    auto streams = map({Position});
    // The map is already built here, so the failing second build also shows that the earlier
    // declaration is not kept.
    recorder->failCall("createVertexDeclaration", 1);
    expectException([&] { streams->build(); }, "QEL Direct3D 9 (StreamMap)", "Building failed",
                    "The stream map failed to build");
    EXPECT_EQ(streams->declaration(), nullptr);
}

TEST_F(GeometryTest, BuffersAreDynamicOnlyForDynamicRenderables)
{
    // Usage 8 is Direct3D's write-only flag and 0x200 its dynamic flag; a renderable gets one or
    // the other, not both.
    for (auto [dynamic, usage] : {std::pair{0, 8}, std::pair{1, 0x200}}) {
        // Starting each round with an empty log keeps the first mesh's buffers out of the second
        // round's counts.
        recorder->clearLog();
        auto renderable = mesh({Position, TexCoord}, dynamic);
        // Sizes are vertex count times element size: 4 * 12 = 48 bytes for positions and 4 * 8 =
        // 32 for texture coordinates.
        const std::vector<Call> expected = {
            {"createVertexBuffer", {48, usage, 0, bufferId(*renderable, Position)}, {}},
            {"createVertexBuffer", {32, usage, 0, bufferId(*renderable, TexCoord)}, {}}};
        EXPECT_EQ(calls("createVertexBuffer"), expected);
        const std::vector<Call> indexBuffers = calls("createIndexBuffer");
        ASSERT_EQ(indexBuffers.size(), 1u);
        // Six indices of 4 bytes; format 102 below is Direct3D's 32-bit index format.
        EXPECT_EQ(indexBuffers[0].ints[0], 24);
        EXPECT_EQ(indexBuffers[0].ints[1], usage);
        EXPECT_EQ(indexBuffers[0].ints[2], 102);
    }
}

TEST_F(GeometryTest, BuildCopiesVerticesAndIndicesIntoTheSameBuffersEachTime)
{
    auto renderable = mesh({Position});
    std::memset(renderable->vertices.find(Position)->bytes(), 0xAB, 48);
    // This index was 5 % 4 = 1, so a build that failed to copy the indices again would leave a
    // visible difference.
    renderable->indices[5] = 3;
    recorder->clearLog();
    renderable->build();
    // mesh() has already built once, so the second build must find its buffers and only refill
    // them.
    EXPECT_TRUE(calls("createVertexBuffer").empty());
    EXPECT_TRUE(calls("createIndexBuffer").empty());
    EXPECT_EQ(*recorder->contents(uint64_t(bufferId(*renderable, Position))), std::vector<uint8_t>(48, 0xAB));
    const auto* indices = recorder->contents(idOf(renderable->indexBuffer()));
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(std::memcmp(indices->data(), renderable->indices.data(), 24), 0);
}

TEST_F(GeometryTest, StreamsAreFedFromTheBuffersHoldingTheMapsElements)
{
    auto renderable = mesh({Position, Normal, TexCoord});
    // Position is listed twice to show one buffer feeding streams 0 and 3, and Colour is listed
    // although the mesh lacks it. The mesh's Normal stream in turn has no place in the map.
    auto streams = map({Position, TexCoord, Colour, Position});
    recorder->clearLog();
    renderable->draw(streams.get(), -1);
    const int64_t position = bufferId(*renderable, Position);
    const int64_t declaration = int64_t(idOf(streams->declaration()));
    // Stream calls follow the mesh's buffers, not the map's order: Position feeds 0 and 3, then
    // TexCoord feeds 1. Normal causes no call, and stream 2 is bound to no buffer so that nothing
    // from an earlier draw stays there. A count of -1 draws the whole mesh, 6 / 3 = 2 triangles.
    const std::vector<Call> expected = {
        {"setStreamSource", {0, position, 0, 12}, {}},
        {"setStreamSource", {3, position, 0, 12}, {}},
        {"setStreamSource", {1, bufferId(*renderable, TexCoord), 0, 8}, {}},
        {"setStreamSource", {2, 0, 0, 0}, {}},
        {"setIndices", {int64_t(idOf(renderable->indexBuffer()))}, {}},
        {"setVertexDeclaration", {declaration}, {}},
        {"drawIndexedPrimitive", {4, 0, 0, 4, 0, 2}, {}},
    };
    EXPECT_EQ(recorder->calls(), expected);
}

TEST_F(GeometryTest, RepeatedDrawsBindOnlyWhatChanged)
{
    auto first = mesh({Position});
    auto second = mesh({Position});
    auto streams = map({Position});
    auto other = map({Position});
    // This first draw binds everything and so sets the state the following draws are measured
    // against.
    first->draw(streams.get(), -1);
    recorder->clearLog();
    first->draw(streams.get(), 1);
    EXPECT_EQ(callNames(), std::vector<std::string>{"drawIndexedPrimitive"});

    recorder->clearLog();
    // A new map changes which stream each buffer feeds, so streams and declaration are bound
    // again, while the index buffer belongs to the unchanged mesh and stays.
    first->draw(other.get(), 1);
    EXPECT_EQ(callNames(),
              (std::vector<std::string>{"setStreamSource", "setVertexDeclaration", "drawIndexedPrimitive"}));

    recorder->clearLog();
    // Now the mesh changes and the map stays: streams and indices are bound again, the declaration
    // is not.
    second->draw(other.get(), 1);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"setStreamSource", "setIndices", "drawIndexedPrimitive"}));
}

TEST_F(GeometryTest, AReplacedRenderableOrDeclarationIsBoundAfresh)
{
    auto streams = map({Position});
    mesh({Position})->draw(streams.get(), -1);  // destroyed at once; the next may reuse its address
    // The destroyed mesh must clear this record; otherwise a new mesh at the same address would
    // pass for the one already bound and its buffers would be skipped.
    EXPECT_EQ(d3d9::module().lastRenderable, nullptr);
    auto next = mesh({Position});
    recorder->clearLog();
    next->draw(streams.get(), -1);
    EXPECT_EQ(calls("setIndices").size(), 1u);
    EXPECT_EQ(calls("setStreamSource").size(), 1u);

    streams->build();  // the new declaration may reuse the old one's address
    EXPECT_EQ(d3d9::module().lastDeclaration, nullptr);
    recorder->clearLog();
    next->draw(streams.get(), -1);
    EXPECT_EQ(calls("setVertexDeclaration").size(), 1u);
}

TEST_F(GeometryTest, PrimitiveTypesTranslateAndPointListsDrawWithoutIndices)
{
    auto streams = map({Position});
    struct Case {
        int type;
        const char* call;
        int64_t deviceType;
    };
    // Types 0, 1, 2, 4 and 5 map to the device value one higher. Type 9 is outside the list and
    // falls back to 4, the triangle list.
    for (Case c :
         {Case{0, "drawPrimitive", 1}, Case{1, "drawIndexedPrimitive", 2}, Case{2, "drawIndexedPrimitive", 3},
          Case{4, "drawIndexedPrimitive", 5}, Case{5, "drawIndexedPrimitive", 6}, Case{9, "drawIndexedPrimitive", 4}}) {
        auto renderable = mesh({Position}, 0, c.type);
        recorder->clearLog();
        renderable->drawPrimitives(streams.get(), 3);
        const std::vector<Call> draws = calls(c.call);
        ASSERT_EQ(draws.size(), 1u) << c.type;
        EXPECT_EQ(draws[0].ints[0], c.deviceType);
        // The primitive count is the last argument of both draw calls, so one check serves the
        // indexed and the plain form.
        EXPECT_EQ(draws[0].ints.back(), 3);
        // Each round draws a new mesh, so an indexed type has to bind its index buffer exactly
        // once.
        EXPECT_EQ(calls("setIndices").size(), c.type == 0 ? 0u : 1u);
    }
}

TEST_F(GeometryTest, DrawsNeedAMapAndBothBuilt)
{
    auto renderable = mesh({Position});
    auto unbuilt = std::unique_ptr<QEL::StreamMap>(device->createStreamMap());
    expectException([&] { renderable->draw(nullptr, -1); }, RenderableModule, "invalid stream map",
                    "you cannot set the stream map on the 'Render' function as NULL.");
    expectException([&] { renderable->draw(unbuilt.get(), -1); }, RenderableModule, "Invalid stream map",
                    "Yuo must build the stream map before you use it");
    auto noIndices = std::unique_ptr<QEL::Renderable>(device->createRenderable(0));
    // Building without an index count does not throw; the mesh simply still counts as not built
    // when it is drawn.
    noIndices->build();
    auto streams = map({Position});
    expectException([&] { noIndices->draw(streams.get(), -1); }, RenderableModule, "Renderable not built",
                    "You must build the renderable before you can draw it");
}

TEST_F(GeometryTest, RefusedBindingsOrDrawsThrowAndTheNextDrawBindsAgain)
{
    auto renderable = mesh({Position});
    auto streams = map({Position});
    struct Case {
        const char* failing;
        const char* description;
    };
    // Each round relies on the one before: the second failure can only occur if the draw after the
    // first binds the declaration again, and so on down the list.
    for (Case c :
         {Case{"setIndices", "Setup Indices failed"}, Case{"setVertexDeclaration", "Setup Vertex declarations failed"},
          Case{"drawIndexedPrimitive", "Set rendering failed failed"}}) {
        recorder->failCall(c.failing, 1);
        expectException([&] { renderable->draw(streams.get(), -1); }, RenderableModule, "Failed to render object",
                        c.description);
    }
    recorder->clearLog();
    renderable->draw(streams.get(), -1);
    // The last failure came after all bindings had succeeded, yet everything is bound again: a
    // failed draw leaves nothing recorded as bound.
    EXPECT_EQ(callNames(), (std::vector<std::string>{"setStreamSource", "setIndices", "setVertexDeclaration",
                                                     "drawIndexedPrimitive"}));
}

TEST_F(GeometryTest, WithoutADeviceNothingIsBuiltOrDrawn)
{
    auto streams = map({Position});
    auto renderable = mesh({Position});
    device->destroy();
    recorder->clearLog();
    streams->build();
    renderable->build();
    // A null map normally throws; here it passes quietly because the missing device is noticed
    // before the map is checked.
    renderable->draw(nullptr, -1);
    EXPECT_TRUE(recorder->calls().empty());
}

}  // namespace
}  // namespace QEL::test
