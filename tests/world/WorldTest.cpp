/*
 * Renders small scenes through a World and compares what it asked of a recording device, kept as
 * lines of text in device.log, with the expected calls. The first tests check the caches and the
 * object lists. The frame tests then build a scene, add lights, render and read the log, or the
 * values that the shader constants kept. The shader versions of the device have to be set before
 * the world is built, because they decide which lighting path and which kind of glow it gets. Two
 * tests install process-wide state, a render module and a sound backend, and take it down before
 * they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "collision/Camera.h"
#include "graphics/Billboard.h"
#include "world/GlowEffect.h"
#include "world/Material.h"
#include "graphics/OverlayElement.h"
#include "graphics/OverlayLayer.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/RenderQueue.h"
#include "graphics/RenderSystem.h"
#include "world/SceneInstance.h"
#include "graphics/TextureObject.h"
#include "platform/audio/RecordingBackend.h"
#include "sound/SoundSample.h"
#include "sound/SoundSystem.h"
#include "tests/graphics/ExpectException.h"
#include "tests/world/WorldFixture.h"

namespace QEL::test {
namespace {

using WorldCaches = WorldFixture;

// A repeated request returns the same pointer, even for the empty name and for a file that is not
// there. Three names are asked for twice, yet the device creates one Texture2D, the one for the
// file that was written.
TEST_F(WorldCaches, EachNameIsLoadedOnceAndTheEmptyNameNeverTouchesTheDisk)
{
    setUpWorld(false);
    writeTexture("stone.tga");
    TextureObject* empty = world.getTexture("");
    EXPECT_EQ(world.getTexture(""), empty);
    EXPECT_EQ(empty->texture, nullptr);
    TextureObject* stone = world.getTexture("stone.tga");
    EXPECT_EQ(world.getTexture("stone.tga"), stone);
    EXPECT_NE(stone->texture, nullptr);
    EXPECT_EQ(std::count(device.created.begin(), device.created.end(), "Texture2D"), 1);
    // A missing file still gives an object, and that object is cached as well. Callers therefore
    // tell a failed load by the null texture inside it, not by a null pointer.
    TextureObject* missing = world.getTexture("missing.tga");
    EXPECT_EQ(world.getTexture("missing.tga"), missing);
    EXPECT_EQ(missing->texture, nullptr);
}

// Scenes differ from textures here: a failed load throws, and the second attempt throws the same
// message instead of finding an entry left behind by the first.
TEST_F(WorldCaches, AFailedSceneLoadIsNotCachedAndFailsAgain)
{
    setUpWorld(false);
    for (int attempt = 0; attempt < 2; ++attempt)
        expectException([&] { world.getScene("level.qel3d"); }, "QEL CORE (InputFile)",
                        "File not opened: " + world.assetPath + "level.qel3d");
}

// Without a sound system the sample object still exists and is shared between requests, but its
// handle stays 0.
TEST_F(WorldCaches, SoundsAreSharedSamplesSilentWithoutASoundSystem)
{
    setUpWorld(false);
    SoundSample* sample = world.getSound("steps.wav");
    EXPECT_EQ(world.getSound("steps.wav"), sample);
    EXPECT_EQ(sample->handle, 0u);
}

class WorldLists : public WorldFixture {
protected:
    WorldLists() { setUpWorld(false); }

    // The object borrows the fixture's material by pointer, so it must not outlive the fixture.
    // The tests compare list entries by address, which is why they keep the returned objects in
    // locals.
    WorldObject withMaterial()
    {
        WorldObject object;
        object.material = &material;
        return object;
    }

    Material material;
};

TEST_F(WorldLists, ObjectsNeedAMaterialAndLeaveByTheirFirstOccurrence)
{
    WorldObject bare, a = withMaterial(), b = withMaterial();
    // An object without a material is dropped quietly: it does not show up in the list expected
    // below.
    world.addObject(&bare);
    world.addObject(&a);
    world.addObject(&b);
    // Adding an object again is not filtered out, so the list holds &a at both ends.
    world.addObject(&a);
    EXPECT_EQ(world.objects, (std::vector<WorldObject*>{&a, &b, &a}));
    // One removal takes out one entry, the earliest: {a, b, a} becomes {b, a}.
    world.removeObject(&a);
    EXPECT_EQ(world.objects, (std::vector<WorldObject*>{&b, &a}));
    // Removing something that was not added leaves the list as it was.
    world.removeObject(&bare);
    EXPECT_EQ(world.objects, (std::vector<WorldObject*>{&b, &a}));
}

// The objects are locals that the world knows by address. Clearing also has to reset the back
// pointers, renderer in the billboard and owner in the overlay element, or they would still claim
// a registration that is gone.
TEST_F(WorldLists, ClearSceneEmptiesTheListsAndUnregistersParticlesAndOverlays)
{
    WorldObject object = withMaterial();
    WorldLight light;
    Billboard spark;
    OverlayElement panel;
    world.addObject(&object);
    world.addLight(&light);
    world.particles->add(&spark);
    world.overlay->add(&panel);
    world.clearScene();
    EXPECT_TRUE(world.objects.empty());
    EXPECT_TRUE(world.lights.empty());
    EXPECT_EQ(spark.renderer, nullptr);
    EXPECT_EQ(panel.owner, nullptr);
    EXPECT_TRUE(world.overlay->elements().empty());
}

// A frame of two boxes, textured and lit: "front" before the camera and "back" behind it.
class WorldFrame : public WorldFixture, public ::testing::WithParamInterface<bool> {
protected:
    void build(bool pixelLighting, bool glow = false)
    {
        setUpWorld(pixelLighting, glow);
        lookAtOrigin();
        writeTexture("d.tga");
        // Both maps name the same file, so a single texture on disk serves the diffuse and the
        // emissive pass.
        int material = addMaterial(scene, {{"diffusemap", "d.tga"}, {"emissivemap", "d.tga"}});
        // The order of these two calls fixes the indices the tests use: world.objects[0] is
        // "front" and world.objects[1] is "back".
        addObject(scene, addMesh(scene, device, "front"), material, {0, 0, 0});
        addObject(scene, addMesh(scene, device, "back"), material, {0, 0, -20});
        instance.reset(world.instantiate(scene));
        // Setting up and instantiating also talk to the device. Emptying the log here lets tests
        // treat its first line as the first call of the frame.
        device.log.clear();
    }

    // The fixture owns the light and the world gets a raw pointer. Holding lights by unique_ptr
    // keeps their addresses stable while the vector grows, so earlier pointers and returned
    // references stay valid.
    WorldLight& light(const Vector3& position, float radius)
    {
        lights.push_back(std::make_unique<WorldLight>());
        lights.back()->position = position;
        lights.back()->radius = radius;
        world.addLight(lights.back().get());
        return *lights.back();
    }

    // The light sets applied before the draws of the front box (vertex lighting).
    Log lightsOfFront() const
    {
        Log applied;
        for (size_t i = 1; i < device.log.size(); ++i)
            if (device.log[i].rfind("draw front", 0) == 0 && device.log[i - 2].rfind("lights", 0) == 0)
                applied.push_back(device.log[i - 2]);
        return applied;
    }

    // Members are destroyed in reverse order: the lights first, then the instance, then the scene
    // it was made from, and the world of the base class last.
    SceneFile scene;
    std::unique_ptr<SceneInstance> instance;
    std::vector<std::unique_ptr<WorldLight>> lights;
};

TEST_P(WorldFrame, AnObjectBehindTheCameraOrDisabledIsNotDrawn)
{
    build(GetParam());
    world.renderFrame();
    Log names = drawn();
    // The test asks for a count other than zero because the number of draws for one object depends
    // on the lighting mode.
    EXPECT_NE(std::count(names.begin(), names.end(), "front"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "back"), 0);
    EXPECT_TRUE(world.objects[0]->visible);
    EXPECT_FALSE(world.objects[1]->visible);

    // Without this the draws of the first frame would still be counted in the second check.
    device.log.clear();
    world.objects[0]->enabled = false;
    world.renderFrame();
    names = drawn();
    EXPECT_EQ(std::count(names.begin(), names.end(), "front"), 0);
    // Disabling an object in view also clears its visible flag, so the flag means drawn this frame
    // rather than merely inside the view.
    EXPECT_FALSE(world.objects[0]->visible);
}

TEST_P(WorldFrame, FrameIsClearedBegunPresentedAndItsListsEmptied)
{
    build(GetParam());
    light({0, 0, 0}, 10);
    world.renderFrame();
    const Log& log = device.log;
    // Guards the fixed indices below; a shorter log would be read out of bounds.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ((Log{log[0], log[1], log[2], log[3]}), (Log{"clear", "begin", "view", "projection"}));
    EXPECT_EQ((Log{log[log.size() - 2], log.back()}), (Log{"end", "present"}));
    // These lists are filled anew for a frame. Leftovers would carry the lights and constants of
    // one frame into the next.
    EXPECT_TRUE(world.objects[0]->assignedLights.empty());
    EXPECT_TRUE(world.objects[0]->lights.empty());
    EXPECT_TRUE(lights[0]->litObjects.empty());
    EXPECT_TRUE(world.objects[0]->vertexConstantOverrides.empty());
}

// Warming up ignores the view but respects the enabled flag: "back" is drawn although it is behind
// the camera, while the disabled "front" is not. The log closes with "end" and holds no "present",
// and the light lists are empty afterwards, as they are after a rendered frame.
TEST_P(WorldFrame, WarmUpDrawsEveryEnabledObjectAndPresentsNothing)
{
    build(GetParam());
    light({0, 0, -40}, 5);  // behind the camera
    world.objects[0]->enabled = false;
    world.warmUp();
    Log names = drawn();
    EXPECT_EQ(std::count(names.begin(), names.end(), "front"), 0);
    EXPECT_NE(std::count(names.begin(), names.end(), "back"), 0);
    EXPECT_EQ(device.linesStartingWith("present"), Log{});
    EXPECT_EQ(device.log.back(), "end");
    EXPECT_TRUE(world.objects[1]->assignedLights.empty());
    EXPECT_TRUE(lights[0]->litObjects.empty());
}

// Bool() yields false and true, so each TEST_P above runs once with vertex lighting and once with
// per-pixel lighting, and the lambda makes the suffix of the test name readable.
INSTANTIATE_TEST_SUITE_P(BothModes, WorldFrame, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PerPixel" : "Vertex"; });

using VertexFrame = WorldFrame;

// Vertex lighting selects lights by their own visibility, not by their reach to an object. Of
// three lights the one behind the camera drops out, and the far one still counts, which gives
// "lights 2". Being a TEST_F there is no parameter to read, so the mode is passed to build
// directly.
TEST_F(VertexFrame, EveryVisibleLightReachesEveryVisibleObject)
{
    build(false);
    light({0, 0, 0}, 10);
    light({6, 0, 30}, 5);   // visible, far from the box
    light({0, 0, -40}, 5);  // behind the camera
    world.renderFrame();
    EXPECT_EQ(lightsOfFront(), (Log{"lights 2"}));
    EXPECT_TRUE(lights[1]->visible);
    EXPECT_FALSE(lights[2]->visible);
}

// The fog by the distance from the viewer, and over lit surfaces in the colour that the
// per-pixel glow lifts it to (1.8 times the clear colour, at most white).
TEST_F(VertexFrame, FogStatesFollowTheDensity)
{
    build(false);
    world.clearColour = {1, 0.5f, 0, 1};
    world.renderFrame();
    EXPECT_EQ(world.mainQueue->getRenderStates()->value(RenderState::FogEnable), 0u);
    EXPECT_EQ(world.additiveQueue->getRenderStates()->value(RenderState::FogEnable), 0u);

    // The density is changed after set-up and the next frame picks it up, so the fog states are
    // refreshed per frame.
    world.fogDensity = 0.01f;
    world.renderFrame();
    for (RenderQueue* queue : {world.mainQueue, world.additiveQueue}) {
        const RenderStateSet& states = *queue->getRenderStates();
        EXPECT_EQ(states.value(RenderState::FogEnable), 1u);
        // Render states are 32-bit words, and a float state is stored by its bit pattern.
        // Comparing with a converted number would fail, since 0.01 converts to 0.
        EXPECT_EQ(states.value(RenderState::FogDensity), std::bit_cast<uint32_t>(0.01f));
        EXPECT_EQ(states.value(RenderState::FogVertexMode), Fog::Exp2);
        EXPECT_EQ(states.value(RenderState::RangeFog), 1u);
    }
    // Red is 1 * 1.8, capped at 1, giving FF. Green is 0.5 * 1.8 = 0.9, and 0.9 * 255 = 229.5 is
    // stored as 229, or E5. Blue stays 0.
    EXPECT_EQ(world.mainQueue->getRenderStates()->value(RenderState::FogColour), 0xFFFFE500u);
    // Additive draws fade towards black, because a fog colour added on top of the frame would
    // brighten it.
    EXPECT_EQ(world.additiveQueue->getRenderStates()->value(RenderState::FogColour), 0u);
}

using PixelFrame = WorldFrame;

// Marks of each pass in the log: a constant its technique applies, the draws of the boxes,
// and the glow's changes of render target.
Log passMarks(const Log& log)
{
    // Lines are compared whole, not by prefix, so "back buffer target" does not count as "render
    // target". Order and repeats are kept, which lets a test read the result as a sequence of
    // passes.
    const Log marks{"constant matProjViewMatrix",
                    "constant matViewProj",
                    "constant emissiveMap",
                    "constant fogColor",
                    "render target",
                    "draw front 1",
                    "draw back 1"};
    Log found;
    for (const std::string& line : log)
        if (std::find(marks.begin(), marks.end(), line) != marks.end())
            found.push_back(line);
    return found;
}

// Per-pixel lighting does test the reach of a light. Two of the three visible lights touch the
// box, so the log shows five draws: depth, two light passes, emissive and fog. "draw back 1" is
// among the marks, so a draw of the hidden box would break the match.
TEST_F(PixelFrame, PassesDrawDepthThenEachReachingLightThenEmissiveThenFog)
{
    build(true);
    light({0, 0, 0}, 10);
    light({0, 0, 2}, 10);
    light({6, 0, 30}, 5);  // visible, but its sphere misses the box
    world.renderFrame();
    EXPECT_TRUE(lights[2]->visible);
    EXPECT_EQ(passMarks(device.log),
              (Log{"constant matProjViewMatrix", "draw front 1", "constant matViewProj", "draw front 1",
                   "constant matViewProj", "draw front 1", "constant emissiveMap", "draw front 1", "constant fogColor",
                   "draw front 1"}));
}

// Constants are looked up by name when materials and the glow are built; a frame, with
// every pass of either lighting way and the glow, looks up none.
class ConstantLookUps : public WorldFrame {
protected:
    void expectNoneInAFrame(int pixelShader)
    {
        // Must come before build, as the choice between combined and per-light drawing is made
        // from these versions.
        device.versions = {pixelShader, pixelShader};
        build(true, true);
        ASSERT_EQ(world.combinesLights(), pixelShader >= 30);
        light({0, 0, 0}, 10);
        // The counter runs on from set-up, so the value reached before the frame is the baseline,
        // not zero.
        const int builtWith = device.constantLookUps;
        world.renderFrame();
        EXPECT_EQ(device.constantLookUps, builtWith);
    }
};

TEST_F(ConstantLookUps, NoneInAFrameOfPerLightPasses)
{
    expectNoneInAFrame(20);
}

TEST_F(ConstantLookUps, NoneInAFrameOfCombinedLighting)
{
    expectNoneInAFrame(30);
}

// A device from pixel shader 3.0 on draws each lit object with its lights, its glow and its
// fog in one pass; the glow pass still draws emissive and fog on its own.
TEST_F(PixelFrame, CombinedLightingDrawsEachObjectOnceWithUpToSixteenLights)
{
    device.versions = {30, 30};
    build(true, true);
    ASSERT_TRUE(world.combinesLights());
    // Position and radius both grow with the index, so the values in a slot show which light
    // landed there: light 15 is at z = 1.5 with radius 25.
    for (int i = 0; i < 16; ++i)
        light({0, 0, static_cast<float>(i) / 10}, 10 + static_cast<float>(i));
    world.renderFrame();
    // The first two draws are the frame itself, depth and then everything combined. The rest
    // belongs to the glow: two target changes, its depth, emissive and fog draws, and four more
    // target changes.
    EXPECT_EQ(passMarks(device.log), (Log{"constant matProjViewMatrix", "draw front 1", "constant matViewProj",
                                          "constant fogColor", "constant emissiveMap", "draw front 1", "render target",
                                          "render target", "constant matProjViewMatrix", "draw front 1",
                                          "constant emissiveMap", "draw front 1", "constant fogColor", "draw front 1",
                                          "render target", "render target", "render target", "render target"}));
    const Material& material = *world.objects[0]->material;
    GpuProgram& pixel = *material.combinedTechnique->subPasses.front().getPixelProgram();
    EXPECT_EQ(pixel.getConstant("lightCount")->value.intValue(), 16);
    EXPECT_FALSE(pixel.getConstant("laterLights")->value.boolValue());
    // The shader takes each light's reach as texels of the attenuation volume per unit.
    EXPECT_EQ(pixel.getConstant("lightPositions[15]")->value.vector(), (Vector4{0, 0, 1.5f, 8.0f / 25}));
    // One entry means that one draw set the colour of the sixteenth light; the draws for the glow
    // do not send the lights again.
    EXPECT_EQ(device.linesStartingWith("constant lightColors[15]").size(), 1u);
}

// Lights beyond the sixteen of one draw come in further draws of the object, each added on
// top with the next sixteen, so that no light is left out.
TEST_F(PixelFrame, CombinedLightingDrawsLightsBeyondSixteenInFurtherDraws)
{
    device.versions = {30, 30};
    build(true);
    struct Case {
        int lights;
        size_t draws;
    };
    // An unlit object still gets one draw, for its glow and fog. 17 lights split into 16 + 1 and
    // 33 into 16 + 16 + 1.
    for (const Case& c : {Case{0, 1}, Case{17, 2}, Case{33, 3}}) {
        SCOPED_TRACE(std::to_string(c.lights) + " lights");
        // Both lists have to go together. The world keeps raw pointers to lights that this line
        // destroys, and the next frame would follow them.
        lights.clear();
        world.lights.clear();
        for (int i = 0; i < c.lights; ++i)
            light({0, 0, static_cast<float>(i) / 10}, 10 + static_cast<float>(i));
        device.log.clear();
        world.renderFrame();
        EXPECT_EQ(device.linesStartingWith("constant laterLights").size(), c.draws);
        // The first slot is sent once per draw that has lights, so the unlit case expects 1 - 1 =
        // 0.
        EXPECT_EQ(device.linesStartingWith("constant lightPositions[0]").size(), c.draws - (c.lights == 0 ? 1 : 0));
        GpuProgram& pixel = *world.objects[0]->material->combinedTechnique->subPasses.front().getPixelProgram();
        // Lights in the final draw: 17 - 1 * 16 = 1, 33 - 2 * 16 = 1, and 0 when there are none.
        // The constants keep the values of the last draw, so this is what lightCount must hold
        // after the frame.
        const int last = c.lights - static_cast<int>(c.draws - 1) * 16;
        EXPECT_EQ(pixel.getConstant("lightCount")->value.intValue(), last);
        EXPECT_EQ(pixel.getConstant("laterLights")->value.boolValue(), c.draws > 1);
        // With no lights the slot index would be -1. For 17 lights the last draw holds light 16 in
        // slot 0, at z = 1.6 with radius 26, so its reach value is 8 / 26.
        if (last > 0) {
            EXPECT_EQ(
                pixel.getConstant("lightPositions[" + std::to_string(last - 1) + "]")->value.vector(),
                (Vector4{0, 0, static_cast<float>(c.lights - 1) / 10, 8 / (10 + static_cast<float>(c.lights - 1))}));
        }
    }
}

// Both kinds of glow tint a copy of the frame in target A, redraw depth, emissive and fog
// into it and blur it twice by columns and rows, each pass one full-screen quad; the
// reference kind also dims the frame with a quad and draws its last row blur onto the
// frame, the fast kind finishes in A and lays it over the frame with one more quad.
class GlowFrame : public WorldFrame {
protected:
    // Compares the marks from the first target change onwards, which cuts off the passes of the
    // frame proper. The count passed in is the number of target changes after the redraw, and it
    // is what tells the two kinds of glow apart.
    void expectRedrawThenTargets(size_t targetsAfterRedraw, const char* quads)
    {
        build(true, true);
        world.renderFrame();
        Log marks = passMarks(device.log);
        Log afterGlowBegins(std::find(marks.begin(), marks.end(), "render target"), marks.end());
        Log expected{"render target",        "render target", "constant matProjViewMatrix", "draw front 1",
                     "constant emissiveMap", "draw front 1",  "constant fogColor",          "draw front 1"};
        expected.insert(expected.end(), targetsAfterRedraw, "render target");
        EXPECT_EQ(afterGlowBegins, expected);
        Log names = drawn();
        // The front box is the one scene object in view, so a draw under another name is a
        // full-screen quad. Both kinds come to six by different routes, and the message spells out
        // which six.
        EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& name) { return name != "front"; }), 6)
            << quads;
    }
};

TEST_F(GlowFrame, ReferenceRedrawsDepthEmissiveAndFogIntoItsTarget)
{
    // Four blurs give three changes here, since the last one goes to the back buffer, which is
    // logged under another name.
    expectRedrawThenTargets(3, "the tint and the dimming of the frame and four blur passes");
}

TEST_F(GlowFrame, FastRedrawsDepthEmissiveAndFogIntoItsTarget)
{
    device.versions = {30, 30};
    // The fourth blur ends in a render target as well, hence one change more than in the reference
    // kind.
    expectRedrawThenTargets(4, "the tint of the frame, four blur passes and the glow laid over the frame");
}

// The glow calls in the order they are made, each full-screen quad (the overlay's view,
// projection, world matrix and draw) shown as "quad".
Log withQuads(Log::const_iterator begin, Log::const_iterator end)
{
    Log calls;
    for (auto line = begin; line != end; ++line) {
        // A prefix test: rfind from position 0 matches at the start of the line or not at all. The
        // three lines ahead of a quad's draw are then dropped, so a range passed in has to include
        // them for its first quad.
        const bool quad = line->rfind("draw r", 0) == 0;
        if (quad)
            calls.resize(calls.size() - 3);
        calls.push_back(quad ? "quad" : *line);
    }
    return calls;
}

// A device of pixel shader 2.0 draws the reference glow: targets with mipmaps, read with
// filter 1; the frame copied into target A and tinted to 0.2 there, the frame itself dimmed
// by a quad; depth, emissive and lit fog drawn again into A; two iterations of a column
// blur into B and a row blur back into A, the last row blur added one/one onto the frame.
TEST_F(PixelFrame, ReferenceGlowDimsTheFrameAndAddsItsLastRowBlurOntoIt)
{
    build(true, true);
    const GlowEffect& glow = *world.glowEffect();
    ASSERT_EQ(glow.kind, GlowEffect::Kind::Reference);
    for (const Texture2D* target : {glow.targetA.get(), glow.targetB.get()}) {
        EXPECT_EQ(target->format(), PixelFormat::X8R8G8B8);
        EXPECT_EQ(target->usage(), TextureUsage::RenderTarget);
        // The screen is 640 by 480, which targetSize turns into 128 and 64. A full mipmap chain
        // from 128 down to 1 has 8 levels.
        EXPECT_EQ((std::array{target->width(), target->height(), target->levelCount()}), (std::array{128, 64, 8}));
    }
    world.renderFrame();

    const Log& log = device.log;
    // The log is cut at three landmarks: the first target change, the clear that precedes the
    // redraw, and the first binding of the blur shader. Each search starts from the one before, so
    // earlier lines of the same text are not picked up.
    const auto begin = std::find(log.begin(), log.end(), "render target");
    const auto cleared = std::find(begin, log.end(), "clear") + 1;
    const auto blurs = std::find(cleared, log.end(), "bind vs_glow");
    // Searches backwards for the last "world 0", which comes after the final blur quad. base()
    // points one past the line found, so stepping back by one lands on it and leaves it out of the
    // blur range.
    const auto overlay =
        std::find(std::make_reverse_iterator(log.end()), std::make_reverse_iterator(blurs), "world 0").base() - 1;
    // Shared start of several state lines; the value after "50=" differs between them and is
    // appended where needed.
    const std::string blending = "states 0=0 3=0 5=1 6=1 7=0 8=3 11=0 50=";
    EXPECT_EQ(withQuads(begin, cleared), (Log{"render target", "copy frame", "bind vs_quad", "bind ps_quad",
                                              "states 0=0 3=0 5=8 6=0 7=0 8=3 11=1", "quad", "back buffer target",
                                              "quad", blending + "0", "render target", "view", "projection", "clear"}));
    EXPECT_EQ(passMarks(Log(cleared, blurs)), (Log{"constant matProjViewMatrix", "draw front 1", "constant emissiveMap",
                                                   "draw front 1", "constant fogColor", "draw front 1"}));
    // Both iterations open the same way: the whole column blur, then the constants of the row
    // blur. They part at the target of the row blur, a render target the first time and the back
    // buffer the second. The offset is sent once per iteration, not once per blur.
    const Log blurStart{"bind vs_glow",  "bind ps_glow",  blending + "255",   "constant glowMap",
                        "constant blur", "constant hdir", "constant offset",  "render target",
                        "quad",          "constant hdir", "constant glowMap", "constant blur"};
    Log expectedBlurs = blurStart;
    expectedBlurs.insert(expectedBlurs.end(), {"render target", blending + "255", "quad"});
    expectedBlurs.insert(expectedBlurs.end(), blurStart.begin(), blurStart.end());
    expectedBlurs.insert(expectedBlurs.end(),
                         {"back buffer target", "states 0=0 3=0 5=1 6=1 7=0 8=3 11=1 50=255", "quad"});
    EXPECT_EQ(withQuads(blurs, overlay), expectedBlurs);

    // Column blurs read A with the tap spacing scaled by the screen's aspect, row blurs B.
    const auto applied = [](const ShaderConstant* constant) {
        return static_cast<const RecordingConstant*>(constant)->applied;
    };
    const std::vector<ParameterValue> maps = applied(glow.glowMap);
    // Two iterations of two blurs. Even indices are column blurs reading A, odd ones are row blurs
    // reading B.
    ASSERT_EQ(maps.size(), 4u);
    for (size_t i = 0; i < maps.size(); ++i) {
        EXPECT_EQ(maps[i].texture, i % 2 == 0 ? glow.targetA.get() : glow.targetB.get()) << i;
        EXPECT_EQ((std::array{maps[i].addressMode(0), maps[i].addressMode(1), maps[i].addressMode(2), maps[i].filter,
                              maps[i].maxAnisotropy}),
                  (std::array<int32_t, 5>{AddressWrap, AddressWrap, AddressWrap, FilterMagLinear, 0}))
            << i;
    }
    std::vector<float> spacings, halfTexels;
    std::vector<bool> rows;
    for (const ParameterValue& value : applied(glow.blur))
        spacings.push_back(value.floatAt(0));
    for (const ParameterValue& value : applied(glow.hdir))
        rows.push_back(value.boolValue());
    for (const ParameterValue& value : applied(glow.offset))
        halfTexels.insert(halfTexels.end(), {value.floatAt(0), value.floatAt(1)});
    // 640 / 480 * 0.019 is about 0.0253. The vectors are compared for exact equality, so the
    // expected value is computed in float as well.
    const float column = 640.0f / 480.0f * 0.019f;
    EXPECT_EQ(spacings, (std::vector<float>{column, 0.019f, column, 0.019f}));
    EXPECT_EQ(rows, (std::vector<bool>{false, true, false, true}));
    // Half a texel of a 128 by 64 target, as one pair for each of the two iterations.
    EXPECT_EQ(halfTexels, (std::vector<float>{0.5f / 128, 0.5f / 64, 0.5f / 128, 0.5f / 64}));
    // Dimming to 0.8 complements the 0.2 tint of the copy, so the two shares add up to 1. The blur
    // quads leave this colour untouched.
    EXPECT_EQ(glow.fullScreenQuad.colour, (Vector4{0.8f, 0.8f, 0.8f, 1})) << "the last quad colour, the dimming's";
}

TEST_F(PixelFrame, GlowOffLeavesTheFrameAlone)
{
    build(true, false);
    world.renderFrame();
    EXPECT_EQ(device.linesStartingWith("render target"), Log{});
}

TEST_F(PixelFrame, ParticleFogKeepsTheDensityOfSetUp)
{
    // Set before build on purpose: set-up copies this density into the particles' pixel constant.
    // The later change to 0.01 does not reach it, unlike the fog states of the queues.
    world.fogDensity = 0.0025f;
    build(true);
    world.fogDensity = 0.01f;
    world.renderFrame();
    ASSERT_EQ(world.particles->pixelConstants.size(), 2u);
    EXPECT_EQ(world.particles->pixelConstants[1]->value.floatAt(0), 0.0025f);
    EXPECT_EQ(world.particles->vertexConstants[0]->source, ConstantSource::ViewProjectionMatrix);
}

// Takes the largest power of two not above the screen size, divides it by four and caps the
// result: 640 gives 512 and then 128, 480 gives 256 and then 64, 3000 gives 2048, then 512, capped
// to 256.
TEST(GlowTargets, AreAQuarterOfThePowerOfTwoWithinTheScreenAtMost256)
{
    const std::vector<std::pair<int, int>> sizes{{640, 128},  {480, 64},  {800, 128},  {600, 128},
                                                 {1280, 256}, {960, 128}, {3000, 256}, {2000, 256}};
    for (const auto& [screen, target] : sizes)
        EXPECT_EQ(GlowEffect::targetSize(screen), target) << screen;
}

// 1 / (1 + k d²) with k = 3.1 / radius², to 0.9 radius: about 0.28 where it stops.
TEST(VertexLightAttenuation, FallsToAboutAQuarterAtNineTenthsOfTheRadius)
{
    // Copies the first light at the moment the set is applied, because the lists are emptied by
    // the end of the frame. Sets without lights are skipped, so an unlit draw adds nothing to the
    // count checked below.
    struct CapturingLightSet : RecordingLightSet {
        using RecordingLightSet::RecordingLightSet;
        void apply() override
        {
            if (lightCount > 0)
                captured->push_back(lights[0]);
        }
        std::vector<Light>* captured = nullptr;
    };
    struct CapturingDevice : RecordingDevice {
        LightSet* createLightSet() override
        {
            auto* set = new CapturingLightSet(log);
            set->captured = &applied;
            return set;
        }
        std::vector<Light> applied;
    } device;
    RenderSystem& system = RenderSystem::instance();
    // The module hands out the address of a local device, so the render system must let go of it
    // before this test returns; the reset at the end does that.
    system.registerModule("capture", {[] { return true; }, [&] { return &device; }});
    system.loadModule("capture");
    system.createDevice();
    {
        // The inner block ends the life of the instance and the world while the device and the
        // render system are still in place.
        World world;
        RenderSettings settings{.pixelLighting = true, .glow = true, .specular = true, .width = 640, .height = 480};
        settings.pixelLighting = false;
        world.setUp(&device, settings);
        world.camera->lookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, 0);
        SceneFile scene;
        Mesh& mesh = scene.meshes.emplace_back();
        mesh.push_back({0, std::unique_ptr<Renderable>(device.createRenderable(0)), {-1, -1, -1}, {1, 1, 1}});
        scene.materials.push_back({{}, "lit", {{"diffusemap", "any.tga"}}});
        scene.objects.push_back({0, 0, {}});
        // The light comes from the scene file this time, so the test also covers how instantiate
        // turns a radius of 10 into the values of a device light.
        scene.lights.push_back({{1, 2, 3}, {1, 0.5f, 0.25f}, 10});
        std::unique_ptr<SceneInstance> instance(world.instantiate(scene));
        world.renderFrame();
        ASSERT_EQ(device.applied.size(), 1u);
        const Light& light = device.applied[0];
        // 3.1 / 10² = 0.031.
        EXPECT_NEAR(light.attenuation2, 0.031f, 1e-6f);
        // At distance 9 the sum is 1 + 0.031 * 81 = 3.511, and its inverse is about 0.285.
        EXPECT_NEAR(1 / (light.attenuation0 + light.attenuation2 * 81), 0.285f, 0.005f);
        EXPECT_FLOAT_EQ(light.range, 9);
        EXPECT_EQ(light.colour, (Vector4{1, 0.5f, 0.25f, 1}));
        EXPECT_EQ(light.position, (Vector3{1, 2, 3}));
    }
    system.reset();
}

TEST_F(WorldFrame, TheListenerFollowsTheCamera)
{
    // The backend has to be installed before the sound system is initialised, and the world is
    // given the sound system before the frame.
    audio::RecordingBackend sound{{{"Loopback", 0x1 | 0x10}}};
    audio::setBackend(&sound);
    SoundSystem::instance()->init("", 44100, 16, true);
    World::setSoundSystem(SoundSystem::instance());
    build(false);
    world.camera->setFrame({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    world.renderFrame();
    const auto& calls = sound.calls();
    auto listener =
        std::find(calls.begin(), calls.end(), "listenerSetAttributes((1, 2, 3), (0, 0, 0), (0, 0, 1), (0, 1, 0))");
    EXPECT_NE(listener, calls.end());
    // The search starts at the listener call, so it also proves the order: the position is set
    // before the update that follows it.
    EXPECT_NE(std::find(listener, calls.end(), "update()"), calls.end());
    // Undone in the reverse order of set-up. All of this is shared by the whole process, and the
    // backend is a local that must not stay installed after the test.
    World::setSoundSystem(nullptr);
    SoundSystem::shutdown();
    audio::setBackend(nullptr);
}

}  // namespace
}  // namespace QEL::test
