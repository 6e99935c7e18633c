/*
 * Checks the 2D overlay, from single quads and glyph cells through batched layers to laid-out text
 * and the ready-made passes. A layer sorts its elements by order and pass and draws them in
 * batches through one renderable, with a camera and stream map shared by the overlays. Text turns
 * its string into glyph elements and adds them to a layer. Elements are not owned by the layer:
 * they know which one they are in, and both sides have to stay in step. What reaches the recording
 * device is compared line by line with its log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "graphics/BackBufferSize.h"
#include "graphics/OverlayElement.h"
#include "graphics/OverlayLayer.h"
#include "graphics/OverlayPasses.h"
#include "graphics/OverlayResources.h"
#include "graphics/OverlayText.h"
#include "tests/graphics/RecordingDevice.h"

namespace QEL::test {
namespace {

// Keeps passes and elements alive for the whole test, since elements and layers refer to them by
// plain pointer.
class OverlayTest : public DeviceTest {
protected:
    // A pass whose application shows up in the log as "states 9=<id>".
    Pass& pass(uint32_t id)
    {
        Pass& made = *passes.emplace_back(std::make_unique<Pass>());
        made.getRenderStates()->setState(RenderState::AlphaReference, id);
        // A pass sends its render states only once they are in use; without this its batches would
        // leave no "states" line to tell them apart.
        made.useRenderStates();
        return made;
    }

    OverlayElement& element(int order, Pass* elementPass)
    {
        OverlayElement& made = *elements.emplace_back(std::make_unique<OverlayElement>());
        made.order = order;
        made.pass = elementPass;
        return made;
    }

    // Held by unique_ptr so that their addresses stay the same when the vector grows.
    std::vector<std::unique_ptr<Pass>> passes;
    std::vector<std::unique_ptr<OverlayElement>> elements;
};

TEST(OverlayElementTest, QuadCornersAndGlyphCells)
{
    OverlayElement element;
    element.setRect(0.1f, 0.2f, 0.3f, 0.4f);
    // The sheet is a grid of 16 by 16 cells, counted row by row: 65 = 4 * 16 + 1 is row 4, column
    // 1, so the cell starts at u = 1/16 and v = 4/16.
    element.setGlyph(65);
    element.colour = {0, 0, 1, 0.2f};
    EXPECT_EQ(std::tuple(element.uvRect.s0, element.uvRect.t0, element.uvRect.s1, element.uvRect.t1),
              std::tuple(0.0625f, 0.25f, 0.125f, 0.3125f));

    QuadVertex quad[4];
    element.writeQuad(quad);
    // The corners run top left, bottom left, bottom right, top right, with y growing downwards.
    const float expected[4][4] = {{0.1f, 0.2f, 0.0625f, 0.25f},
                                  {0.1f, 0.4f, 0.0625f, 0.3125f},
                                  {0.3f, 0.4f, 0.125f, 0.3125f},
                                  {0.3f, 0.2f, 0.125f, 0.25f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::tuple(quad[i].position.x, quad[i].position.y, quad[i].position.z, quad[i].u, quad[i].v),
                  std::tuple(expected[i][0], expected[i][1], 0.0f, expected[i][2], expected[i][3]));
        // Alpha is in the highest byte and blue in the lowest: 0.2 * 255 = 51 = 0x33, and full
        // blue is 0xFF.
        EXPECT_EQ(quad[i].colour, 0x330000FFu);
    }

    element.setGlyph(255);
    EXPECT_EQ(std::pair(element.uvRect.s0, element.uvRect.t0), std::pair(0.9375f, 0.9375f));
}

TEST_F(OverlayTest, EmptyLayerAppliesItsPassAndDrawsNothing)
{
    OverlayLayer layer(50);
    layer.useRenderStates();
    // With no elements the layer applies its own pass but sets no camera and issues no draw.
    layer.draw(nullptr);
    EXPECT_EQ(device.log, (Log{"states"}));
}

TEST_F(OverlayTest, SameOrderAndPassFillBatchesUpToCapacity)
{
    OverlayLayer layer(50);
    Pass& shared = pass(1);
    for (int i = 0; i < 120; ++i)
        layer.add(&element(0, &shared));
    layer.draw(nullptr);
    // The layer holds 50 quads a batch at two triangles each, so 120 elements make batches of 50,
    // 50 and 20.
    EXPECT_EQ(device.linesStartingWith("draw"), (Log{"draw r0 100", "draw r0 100", "draw r0 40"}));
    // A null map makes the layer fall back to the shared one.
    EXPECT_EQ(static_cast<RecordingRenderable*>(layer.geometry())->lastMap, overlayStreamMap());
}

TEST_F(OverlayTest, BatchesFollowOrderThenPass)
{
    OverlayLayer layer(50);
    Pass& a = pass(1);
    Pass& b = pass(2);
    layer.add(&element(2, &a));
    layer.add(&element(1, &b));
    layer.add(&element(1, &a));
    layer.add(&element(1, &b));
    layer.add(&element(0, nullptr));
    RecordingStreamMap map(device.log);
    // Drops whatever the setup has logged, so that the comparison below covers the draw alone.
    device.log.clear();
    layer.draw(&map);

    Log first{"states 9=1", "draw r0 2"}, second{"states 9=2", "draw r0 4"};
    // Within one order, batches follow the addresses of the passes, which differ from run to run.
    // The expectation therefore uses the same comparison; std::less orders unrelated pointers,
    // where a plain < need not.
    if (std::less<Pass*>()(&b, &a))
        std::swap(first, second);
    // The camera is set once, before the first batch. The two order 1 elements of pass b share a
    // draw although another was added between them, while the order 2 element of pass a gets a
    // batch of its own.
    Log expected{"view", "projection", "world 0", "draw r0 2"};  // own pass has no states in use
    for (const Log& part : {first, second, Log{"states 9=1", "draw r0 2"}})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(device.log, expected);
    EXPECT_EQ(static_cast<RecordingRenderable*>(layer.geometry())->lastMap, &map);
}

TEST_F(OverlayTest, ElementLivesInOneLayerAtATime)
{
    OverlayLayer a(10), b(10);
    OverlayElement& moved = element(0, nullptr);
    OverlayElement& stays = element(0, nullptr);
    a.add(&moved);
    a.add(&stays);
    b.add(&moved);
    EXPECT_EQ(moved.owner, &b);
    EXPECT_EQ(a.elements(), (std::vector<OverlayElement*>{&stays}));
    // The element has already moved to the other layer, so removing it from its former one must
    // change nothing.
    a.remove(&moved);
    EXPECT_EQ(b.elements().size(), 1u);
    b.remove(&moved);
    EXPECT_EQ(moved.owner, nullptr);
}

TEST_F(OverlayTest, DestroyingALayerReleasesItsElementsAndTheSharedCamera)
{
    OverlayElement& kept = element(0, nullptr);
    {
        OverlayLayer layer(10);
        layer.add(&kept);
        Camera* camera = overlayCamera();
        EXPECT_TRUE(camera->perspective == false);
        // A view 1 wide and 1 high around (0.5, 0.5) shows coordinates 0 to 1 in both directions,
        // and the downward up vector puts y = 0 at the top.
        EXPECT_EQ(std::tuple(camera->orthoHeight, camera->orthoWidth, camera->near, camera->far),
                  std::tuple(1.0f, 1.0f, -1.0f, 1.0f));
        EXPECT_EQ(camera->position, (Vector3{0.5f, 0.5f, 0}));
        EXPECT_EQ(camera->up, (Vector3{0, -1, 0}));
    }
    EXPECT_EQ(kept.owner, nullptr);
    EXPECT_EQ(device.camerasMade, 1);
    // The shared camera went with the last layer, so a new layer has to make another.
    OverlayLayer next(10);
    EXPECT_EQ(device.camerasMade, 2);
}

TEST_F(OverlayTest, SingleQuadDrawsWithTheSharedCameraAndStreamMap)
{
    OverlayElement quad;
    quad.setRect(-1, -1, 1, 1);
    // No layer is involved, yet each call sets the camera again; the stream map is built on the
    // first call and reused on the second.
    drawOverlayQuad(quad);
    drawOverlayQuad(quad);
    EXPECT_EQ(device.log,
              (Log{"view", "projection", "world 0", "draw r0 2", "view", "projection", "world 0", "draw r0 2"}));
    auto& map = static_cast<RecordingStreamMap&>(*overlayStreamMap());
    EXPECT_EQ(map.elementCount, 3);
    EXPECT_EQ(map.elements[1], (VertexElement{UsageColour, 0, PackedColour}));
    EXPECT_EQ(map.builds, 1);
}

class OverlayTextTest : public OverlayTest {
protected:
    // The size is shared state that layout reads. At 640 by 480 a glyph that is square in pixels
    // is 480/640 = 0.75 times as wide as high, in screen fractions.
    OverlayTextTest() { backBufferSize() = {640, 480}; }

    // The left and top edges of each glyph of `source` laid out at (0.1, 0.2), height 0.1.
    std::vector<std::pair<float, float>> corners(const std::string& source)
    {
        text.text = source;
        text.x = 0.1f;
        text.y = 0.2f;
        text.height = 0.1f;
        // Laying out again replaces the glyphs of the previous string, so one text can serve many
        // cases.
        text.layout(layer);
        std::vector<std::pair<float, float>> result;
        for (const OverlayElement& glyph : text.glyphs)
            result.emplace_back(glyph.rect.x0, glyph.rect.y0);
        return result;
    }

    // Declared before the text, so the glyphs are destroyed while the layer they are listed in
    // still exists.
    OverlayLayer layer{100};
    OverlayText text;
};

TEST_F(OverlayTextTest, GlyphsAreSquareInPixelsAndAdvanceByTheirWidth)
{
    Pass& sheet = pass(1);
    text.text = "AB";
    text.height = 0.05f;
    text.order = 3;
    text.colour = {1, 0, 0, 1};
    text.glyphPass = &sheet;
    text.layout(layer);
    ASSERT_EQ(text.glyphs.size(), 2u);
    const OverlayElement& b = text.glyphs[1];
    EXPECT_FLOAT_EQ(text.glyphs[0].rect.x1, 0.0375f);
    EXPECT_FLOAT_EQ(b.rect.x0, 0.0375f);
    EXPECT_FLOAT_EQ(b.rect.y1, 0.05f);
    EXPECT_EQ(std::tuple(b.order, b.colour, b.pass, b.owner), std::tuple(3, Vector4{1, 0, 0, 1}, &sheet, &layer));
    // 'B' is 66 = 4 * 16 + 2, hence column 2 of the sheet.
    EXPECT_EQ(b.uvRect.s0, 2 * 0.0625f);

    text.spacing = 0.5f;
    text.layout(layer);
    // Spacing is a share of the glyph width added to each advance: 0.5 moves the pen 1.5 widths.
    EXPECT_FLOAT_EQ(text.glyphs[1].rect.x0, 1.5f * 0.0375f);
    EXPECT_EQ(layer.elements().size(), 2u);
}

TEST_F(OverlayTextTest, SpacesTabsBellsAndLineFeedsMoveThePen)
{
    const float w = 0.075f;  // 0.1 high on a 4:3 screen
    struct Case {
        std::string text;
        std::vector<std::pair<float, float>> glyphs;
    };
    // Stops lie at multiples of the tab width, 4 by default, and a tab always moves on to the next
    // one: two spaces count as column 4, so the tab after them goes to 8. With width 1, the first
    // tab stops at 1 and leaves the count at 2, so the second stops at 3.
    const Case cases[] = {
        {"A B", {{0.1f, 0.2f}, {0.1f + 2 * w, 0.2f}}},
        {"A\tB", {{0.1f, 0.2f}, {4 * w, 0.2f}}},  // tab stops ignore the text's x
        {"  \tA", {{8 * w, 0.2f}}},               // a space counts two columns
        {"\a08\tB", {{8 * w, 0.2f}}},             // bell sets the tab width
        {"A\nB", {{0.1f, 0.2f}, {0.1f, 0.3f}}},
        {"AB\n\tC", {{0.1f, 0.2f}, {0.1f + w, 0.2f}, {4 * w, 0.3f}}},
        {"\a01\t\tA", {{3 * w, 0.2f}}},  // each tab adds a column after its stop
        {"\a00\tA", {{w, 0.2f}}},        // a zero tab width counts as one
        {"A\a0", {{0.1f, 0.2f}}},        // a cut-off bell ends the text
    };
    for (const Case& c : cases) {
        auto actual = corners(c.text);
        // Ends the test on a wrong count, because the loop below indexes both lists.
        ASSERT_EQ(actual.size(), c.glyphs.size()) << c.text;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].first, c.glyphs[i].first, 1e-6f) << c.text << " glyph " << i;
            EXPECT_NEAR(actual[i].second, c.glyphs[i].second, 1e-6f) << c.text << " glyph " << i;
        }
    }
}

TEST_F(OverlayTextTest, ClearingHidesTheText)
{
    corners("Hi");
    // Clearing must also take the glyphs out of the layer, which would otherwise keep pointers to
    // destroyed elements.
    text.clearGlyphs();
    EXPECT_TRUE(text.glyphs.empty());
    EXPECT_TRUE(layer.elements().empty());
}

TEST_F(OverlayTest, PlainPassPassesTheVertexColourThroughAndBlendsByAlpha)
{
    std::unique_ptr<Pass> plain(createPlainOverlayPass());
    const TextureStage& stage = plain->getTextureStages()->stages[0];
    EXPECT_EQ(std::tuple(stage.colorOp, stage.colorArg1, stage.colorArg2), std::tuple(2, 2, 0));
    EXPECT_EQ(std::tuple(stage.alphaOp, stage.alphaArg1, stage.alphaArg2), std::tuple(2, 2, 0));
    plain->apply();
    EXPECT_EQ(device.log, (Log{"states 5=4 6=5", "stages 1"}));
}

TEST_F(OverlayTest, TexturedPassModulatesItsImageAndBlendsOrAdds)
{
    auto path = std::filesystem::temp_directory_path() / "qel_overlay_test.tga";
    const uint8_t tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3};
    // The temporary stream closes at the end of this statement, so the picture is completely
    // written before a pass loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(tga), sizeof tga);

    for (bool alphaBlend : {true, false}) {
        std::unique_ptr<Pass> textured(createTexturedOverlayPass(path.string(), alphaBlend));
        const TextureStage& stage = textured->getTextureStages()->stages[0];
        EXPECT_NE(stage.texture, nullptr);
        // The stage borrows the texture of the image that the pass itself holds, so the pass has
        // to outlive its use.
        EXPECT_EQ(stage.texture, static_cast<TexturedOverlayPass&>(*textured).image.texture);
        EXPECT_EQ(std::tuple(stage.colorOp, stage.colorArg1, stage.colorArg2), std::tuple(3, 2, 0));
        EXPECT_EQ(std::tuple(stage.alphaOp, stage.alphaArg1, stage.alphaArg2), std::tuple(3, 2, 0));
        EXPECT_EQ(std::tuple(stage.filterSet, stage.filter, stage.maxAnisotropy), std::tuple(true, 1, 0));
        device.log.clear();
        textured->apply();
        // The flag changes only the two blend states; the texture stage is the same either way.
        EXPECT_EQ(device.log, (Log{alphaBlend ? "states 5=4 6=5" : "states 5=1 6=1", "stages 1"}));
    }
    std::filesystem::remove(path);

    // A picture that cannot be loaded still yields a pass, just one without a texture.
    std::unique_ptr<Pass> missing(createTexturedOverlayPass("no/such/picture.tga", true));
    EXPECT_EQ(missing->getTextureStages()->stages[0].texture, nullptr);
}

}  // namespace
}  // namespace QEL::test
