/*
 * Checks how a scene becomes objects and lights in the World, and how a flip book plays scenes as
 * its frames. The first fixture fills a SceneFile in memory and instantiates it, which builds the
 * scene's materials and adds an object for each mesh part; the second writes small scene files and
 * has the book load them. Both read the outcome from world.objects, where the objects of an
 * instance are found only while it is attached. Each fixture sets up the World in its constructor,
 * ahead of adding a mesh or frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/MathUtil.h"
#include "world/FlipBook.h"
#include "world/Material.h"
#include "world/SceneInstance.h"
#include "tests/scene/SceneBytes.h"
#include "tests/graphics/ExpectException.h"
#include "tests/world/WorldFixture.h"

namespace QEL::test {
namespace {

class SceneInstancing : public WorldFixture {
protected:
    SceneInstancing() { setUpWorld(false); }

    // The caller owns the returned instance, so its objects leave the World when the test's
    // variable goes out of scope.
    std::unique_ptr<SceneInstance> instantiate() { return std::unique_ptr<SceneInstance>(world.instantiate(scene)); }

    SceneFile scene;
};

TEST_F(SceneInstancing, MaterialsAreBuiltOnceAndSharedByEveryInstance)
{
    int material = addMaterial(scene, {{"diffusecolor", "255 0 0"}});
    // Two parts, both with material id 0, so two instances make 2 x 2 = 4 objects.
    int mesh = addMesh(scene, device, "box", {0, 0});
    addObject(scene, mesh, material, {1, 2, 3});
    scene.lights.push_back({{4, 5, 6}, {1, 1, 0}, 30});

    auto first = instantiate();
    auto second = instantiate();
    EXPECT_TRUE(scene.instanced);
    ASSERT_EQ(scene.builtMaterials.size(), 1u);
    ASSERT_EQ(first->parts.size(), 2u);
    for (auto* instance : {first.get(), second.get()})
        for (const SceneInstance::Part& part : instance->parts) {
            EXPECT_EQ(part.object->material, scene.builtMaterials[0].get());
            EXPECT_EQ(part.object->placement.position, (Vector3{1, 2, 3}));
            EXPECT_EQ(part.local.position, (Vector3{1, 2, 3}));
            EXPECT_EQ(part.object->boundsMax, (Vector3{1, 1, 1}));
            EXPECT_TRUE(part.object->enabled);
        }
    EXPECT_EQ(world.objects.size(), 4u);
    EXPECT_TRUE(first->attached);
    ASSERT_EQ(world.lights.size(), 2u);
    EXPECT_EQ(world.lights[0], world.lights[1]) << "the scene's one light record, added again";
    EXPECT_EQ(world.lights[0]->colour, (Vector4{1, 1, 0, 1}));
    EXPECT_EQ(world.lights[0]->radius, 30);
}

TEST_F(SceneInstancing, AMultiMaterialGivesEachPartTheEntryOfItsIdModuloTheList)
{
    for (int i = 0; i < 8; ++i)
        addMaterial(scene, {{"diffusecolor", std::to_string(i) + " 0 0"}});
    // These two lists become materials 8 and 9. In {4, 7}, id 5 picks entry 5 % 2 = 1, material 7,
    // and id 4 picks entry 0, material 4. In {1, 2, 3}, id 5 picks entry 2, material 3. Id -1 has
    // to pick entry 2 as well: it wraps round, where plain % would yield -1.
    scene.materials.push_back({{4, 7}, "", {}});
    scene.materials.push_back({{1, 2, 3}, "", {}});
    addObject(scene, addMesh(scene, device, "pair", {5, 4}), 8, {});
    addObject(scene, addMesh(scene, device, "three", {5, -1}), 9, {});
    auto instance = instantiate();
    ASSERT_EQ(instance->parts.size(), 4u);
    const std::vector<int> expected{7, 4, 3, 3};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(instance->parts[i].object->material, scene.builtMaterials[expected[i]].get()) << i;
}

TEST_F(SceneInstancing, AnEntryThatIsItselfAMultiMaterialHasNoTechniquesAndIsNeverDrawn)
{
    // The two lists name each other. The object's material 0 is followed one step, to entry 1, and
    // no further, so the cycle cannot loop; the object is in the World but has nothing to draw
    // with.
    scene.materials.push_back({{1}, "", {}});
    scene.materials.push_back({{0}, "", {}});
    addObject(scene, addMesh(scene, device, "box"), 0, {});
    auto instance = instantiate();
    ASSERT_EQ(world.objects.size(), 1u);
    const Material& material = *world.objects[0]->material;
    EXPECT_FALSE(material.opaqueTechnique || material.additiveTechnique);
    lookAtOrigin();
    world.renderFrame();
    EXPECT_TRUE(drawn().empty());
}

TEST_F(SceneInstancing, PlacementOffsetsTurnsAndScalesThePartsOnlyWhileAttached)
{
    addMaterial(scene);
    int mesh = addMesh(scene, device, "box");
    addObject(scene, mesh, 0, {1, 0, 0});
    scene.objects.back().placement.orientation = fromAxisAngle({0, 0, 1}, PI / 2);
    auto instance = instantiate();
    const Quaternion turn = fromAxisAngle({0, 1, 0}, PI / 2);
    instance->setPlacement({{10, 20, 30}, turn, 2});

    const EntityPlacement& placed = instance->parts[0].object->placement;
    EXPECT_EQ(placed.position, (Vector3{11, 20, 30})) << "the local offset is neither turned nor scaled";
    EXPECT_EQ(placed.scale, 2);
    // Turned about z by its own rotation first, then about y by the instance's.
    Vector3 x = rotate(placed.orientation, {1, 0, 0});
    // The turn about z takes x to y, which the turn about y leaves alone. In the other order x
    // would end up at -z.
    EXPECT_NEAR(x.x, 0, 1e-6f);
    EXPECT_NEAR(x.y, 1, 1e-6f);
    Vector3 z = rotate(placed.orientation, {0, 0, 1});
    EXPECT_NEAR(z.x, 1, 1e-6f);

    instance->detach();
    // A second detach, like the second attach below, must change nothing: the World holds 0
    // objects and then 1, not 2.
    instance->detach();
    EXPECT_TRUE(world.objects.empty());
    instance->setPlacement({{0, 0, 0}, {}, 1});
    // The reference placed is still valid because a detached instance keeps its parts.
    EXPECT_EQ(placed.position, (Vector3{11, 20, 30}));
    instance->attach();
    instance->attach();
    EXPECT_EQ(world.objects.size(), 1u);
    instance.reset();
    EXPECT_TRUE(world.objects.empty()) << "a deleted instance takes its objects out";
}

TEST_F(SceneInstancing, AScenePointingOutsideItsArraysIsRefusedBeforeAnythingIsAdded)
{
    addMaterial(scene);
    addObject(scene, addMesh(scene, device, "box"), 0, {});
    // Object 0 is valid, so the empty World afterwards shows that the whole scene is checked
    // before the first object goes in.
    addObject(scene, 3, 0, {});
    expectException([&] { instantiate(); }, "QELGame (SceneFile)", "Invalid scene", "object 1 names mesh 3 of 1");
    EXPECT_TRUE(world.objects.empty());
    // Takes the bad object out, so that the multi-material is the only thing wrong.
    scene.objects.pop_back();
    scene.materials.push_back({{5}, "", {}});
    expectException([&] { instantiate(); }, "QELGame (SceneFile)", "Invalid scene",
                    "multi-material 1 lists material 5 of 2");
}

// Frames are scene files of one box each, so the World shows which frame is up.
class FlipBookTest : public WorldFixture {
protected:
    FlipBookTest() { setUpWorld(false); }

    void writeFrame(const std::string& name)
    {
        SceneBytes bytes;
        // One mesh of 3 vertices and 3 indices, followed by one material without properties, one
        // object at the origin with no turn (w = 1 comes first in the quaternion), and no lights.
        bytes.header().int32(1).int32(1).int32(0).int32(3).int32(3);
        bytes.vertex(0, 0, 0).vertex(1, 0, 0).vertex(0, 1, 0).int32(0).int32(1).int32(2);
        bytes.int32(1).int32(0).string(name).int32(0);
        bytes.int32(1).int32(0).int32(0).floats({0, 0, 0, 1, 0, 0, 0});
        bytes.int32(0).int32(0);
        std::ofstream(assets / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The frame whose object is in the World; -1 when none or several are.
    int shownFrame() const
    {
        // -1 means none so far and -2 several. A further match cannot bring -2 back to a frame
        // number, and both come out as -1.
        int shown = -1;
        for (size_t i = 0; i < book.frames.size(); ++i)
            for (const auto& part : book.frames[i]->parts)
                if (std::count(world.objects.begin(), world.objects.end(), part.object.get()) == 1)
                    shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown < 0 ? -1 : shown;
    }

    // As a member of the derived class the book is destroyed before the base's World, from which
    // its instances still have to take their objects.
    FlipBook book;
};

TEST_F(FlipBookTest, PlaysItsRangeAtItsRateShowingOneFrameAtATime)
{
    for (int i = 0; i < 7; ++i) {
        writeFrame("frame" + std::to_string(i) + ".qel3d");
        book.addFrame(world, "frame" + std::to_string(i) + ".qel3d");
    }
    EXPECT_EQ(book.lastFrame, 7);
    EXPECT_TRUE(world.objects.empty()) << "new frames start hidden";
    // lastFrame stands at 7 after the seven frames, so the range is narrowed once they are all in.
    book.framesPerSecond = 8;
    book.firstFrame = 3;
    book.lastFrame = 6;
    std::vector<int> frames, shown;
    // Each step is 8 / 16 = half a frame, so the book stands at 3.5, 4, 4.5 and so on up to 6.5.
    // The eighth step reaches 7, past the inclusive last frame 6, and wraps to 3. 1/16 is exact in
    // binary, so rounding does not shift the frame changes.
    for (int step = 0; step < 10; ++step) {
        book.advance(1.0f / 16, {{5, 0, 0}, {}, 1});
        frames.push_back(book.currentFrame);
        shown.push_back(shownFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{3, 4, 4, 5, 5, 6, 6, 3, 3, 4}));
    EXPECT_EQ(shown, frames);
    // Frame 4 is up after the tenth step, so it has the placement passed to advance.
    EXPECT_EQ(book.frames[4]->parts[0].object->placement.position, (Vector3{5, 0, 0}));
}

}  // namespace
}  // namespace QEL::test
