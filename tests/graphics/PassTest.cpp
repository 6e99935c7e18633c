/*
 * Checks the order in which passes, techniques, instances and the render queue issue their work,
 * by comparing the recording device's log with the expected lines. State objects are made lazily
 * by a pass and applied once marked as used. A queue flush applies the queue's own pass, then
 * hands each technique a batch of instances; the technique applies itself, and each sub-pass then
 * applies its state and draws the whole batch.
 */
#include <gtest/gtest.h>

#include "graphics/RenderQueue.h"
#include "graphics/Technique.h"
#include "tests/graphics/RecordingDevice.h"

namespace QEL::test {
namespace {

class PassTest : public DeviceTest {
protected:
    // An instance drawing renderable `name`, placed at x = `x` so the log shows its world matrix.
    RenderInstance instance(const std::string& name, float x = 0)
    {
        auto& renderable = renderables.emplace_back(std::make_unique<RecordingRenderable>(0, device.log, name));
        // Three indices make one triangle, which is why untouched instances log a count of 1.
        renderable->setIndexCount(3);
        RenderInstance result;
        result.renderable = renderable.get();
        result.placement.position = {x, 0, 0};
        return result;
    }

    // Instances hold raw pointers to these, so the fixture keeps them alive for the whole test, at
    // addresses that don't change as the vector grows.
    std::vector<std::unique_ptr<RecordingRenderable>> renderables;
};

TEST_F(PassTest, ApplyRunsUsedObjectsInFixedOrderThenConstants)
{
    Pass pass;
    RecordingConstant vertexConstant("v", device.log), pixelConstant("p", device.log);
    // Constants and objects are registered in roughly the reverse of the expected order, to show
    // that the calls' order doesn't decide the order of application.
    pass.addPixelConstant(&pixelConstant);
    pass.addVertexConstant(&vertexConstant);
    pass.usePixelProgram();
    pass.useVertexProgram();
    pass.useTextureStages();
    pass.useRenderStates();
    pass.useMaterialColors();
    // Both programs start with the same entry name, so they are renamed to tell their bind lines
    // apart. The cast holds because the recording device made them.
    static_cast<RecordingProgram*>(pass.getVertexProgram())->entry = "vertex";
    static_cast<RecordingProgram*>(pass.getPixelProgram())->entry = "pixel";
    pass.apply();
    EXPECT_EQ(device.log,
              (Log{"material", "states", "stages 0", "bind vertex", "bind pixel", "constant v", "constant p"}));
}

TEST_F(PassTest, ObjectsAreMadeOnceAndAppliedOnlyWhenUsed)
{
    Pass pass;
    pass.getRenderStates()->setState(RenderState::CullMode, Cull::None);
    EXPECT_EQ(pass.getRenderStates(), pass.getRenderStates());
    // Asking for an object creates it but doesn't mark it as used, so the first apply logs
    // nothing.
    pass.getTextureStages();
    pass.apply();
    EXPECT_TRUE(device.log.empty());
    EXPECT_EQ(device.created, (Log{"RenderStateSet", "TextureStageSet"}));
    pass.useRenderStates();
    pass.apply();
    EXPECT_EQ(device.log, (Log{"states 7=0"}));
}

TEST_F(PassTest, InstanceSetsItsWorldAndOverridesBeforeDrawing)
{
    RecordingConstant vertexOverride("vo", device.log), pixelOverride("po", device.log);
    RenderInstance placed = instance("mesh", 5);
    placed.pixelConstantOverrides.push_back(&pixelOverride);
    placed.vertexConstantOverrides.push_back(&vertexOverride);
    // Zero is passed on as a real count and isn't taken to mean the whole mesh.
    placed.primitiveCount = 0;
    placed.draw(nullptr);
    // An instance without a renderable still sets its world matrix and overrides; just the draw is
    // left out.
    RenderInstance empty;
    empty.placement.position.x = 2;
    empty.vertexConstantOverrides.push_back(&vertexOverride);
    empty.draw(nullptr);
    EXPECT_EQ(device.log, (Log{"world 5", "constant vo", "constant po", "draw mesh 0", "world 2", "constant vo"}));
}

TEST_F(PassTest, TechniqueAppliesItselfThenEachSubPassWithItsStreamMap)
{
    Technique technique;
    technique.useMaterialColors();
    SubPass& first = technique.addSubPass();
    first.useRenderStates();
    SubPass& second = technique.addSubPass();
    // Adding the second sub-pass must not move the first, because callers keep the returned
    // references.
    EXPECT_EQ(&first, &technique.subPasses.front());
    EXPECT_EQ(first.owner, &technique);
    second.useTextureStages();
    RenderInstance a = instance("a"), b = instance("b");
    const RenderInstance* batch[] = {&a, &b};
    technique.drawBatch(batch);
    // The technique's own state appears once, while the batch is repeated in full for each
    // sub-pass.
    EXPECT_EQ(device.log, (Log{"material", "states", "world 0", "draw a 1", "world 0", "draw b 1", "stages 0",
                               "world 0", "draw a 1", "world 0", "draw b 1"}));
    EXPECT_EQ(renderables[0]->lastMap, technique.streamMap.get());
}

TEST_F(PassTest, LitSubPassFeedsEachInstanceItsFirstEightLights)
{
    Technique technique;
    SubPass& lit = technique.addSubPass();
    lit.lit = true;
    RenderInstance bright = instance("bright"), dark = instance("dark");
    // Eleven lights are cut to the first 8. The dark instance still applies a set of 0 lights, so
    // those of the bright one don't carry over to it.
    bright.lights.resize(11);
    const RenderInstance* batch[] = {&bright, &dark};
    technique.drawBatch(batch);
    EXPECT_EQ(device.log, (Log{"lights 8", "world 0", "draw bright 1", "lights 0", "world 0", "draw dark 1"}));
}

TEST_F(PassTest, QueueDrawsOneBatchPerTechniqueKeepingAddOrder)
{
    Technique t1, t2;
    t1.addSubPass();
    t2.addSubPass();
    t1.useMaterialColors();
    t2.useTextureStages();
    RenderQueue queue;
    queue.add(instance("first"), &t1);
    queue.add(instance("second"), &t2);
    queue.add(instance("third"), &t1);
    // An entry without a technique is never drawn, yet it stays in the list and counts among the 4
    // entries below.
    queue.add(instance("orphan"), nullptr);
    queue.flush();

    Log t1Batch{"material", "world 0", "draw first 1", "world 0", "draw third 1"};
    Log t2Batch{"stages 0", "world 0", "draw second 1"};
    // Batches come in order of technique address, which varies between runs, so the expected log
    // is put together to match. std::less gives a total order even for unrelated pointers, which
    // the plain operator doesn't promise.
    bool t1First = std::less<Technique*>()(&t1, &t2);
    Log expected = t1First ? t1Batch : t2Batch;
    Log later = t1First ? t2Batch : t1Batch;
    expected.insert(expected.end(), later.begin(), later.end());
    EXPECT_EQ(device.log, expected);
    // Flushing leaves the entries in place; emptying the queue is a separate step.
    EXPECT_EQ(queue.entries.size(), 4u);
    queue.clear();
    EXPECT_TRUE(queue.entries.empty());
}

TEST_F(PassTest, QueueHoldsCopiesAndAppliesItsOwnPassEvenWhenEmpty)
{
    RenderQueue queue;
    queue.getRenderStates()->setState(RenderState::DepthWrite, 1);
    queue.useRenderStates();
    queue.flush();
    EXPECT_EQ(device.log, (Log{"states 3=1"}));

    Technique technique;
    technique.addSubPass();
    RenderInstance original = instance("mesh", 1);
    queue.add(original, &technique);
    // The queue copied the instance when it was added, so neither change reaches the flush, which
    // still logs x = 1 and draws the mesh.
    original.placement.position.x = 9;
    original.renderable = nullptr;
    device.log.clear();
    queue.flush();
    EXPECT_EQ(device.log, (Log{"states 3=1", "world 1", "draw mesh 1"}));
}

}  // namespace
}  // namespace QEL::test
