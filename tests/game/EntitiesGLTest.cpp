// The entities' screen overlays drawn for real: the "d3d9" module on OpenGL under Xvfb
// over a white clear colour, the back buffer read back after each frame and compared
// with what alpha blending of the fade and the message panel must give.
#include <gtest/gtest.h>

#include <memory>

#include "game/CollisionEntity.h"
#include "game/Explosion.h"
#include "game/GameSettings.h"
#include "game/LevelTable.h"
#include "game/Player.h"
#include "game_framework/Game.h"
#include "scene/SceneFile.h"
#include "world/SpawnSceneEntities.h"
#include "graphics/OverlayResources.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "world/World.h"
#include "platform/gpu/opengl/GLStatistics.h"
#include "render_d3d9/Module.h"
#include "render_d3d9/ModuleState.h"
#include "tests/game/LevelFixture.h"

namespace QEL::test {
namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr float frameTime = 1.0f / 60;

class EntitiesGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameSettings::instance() = GameSettings::startUpValues();
        GameSettings settings = GameSettings::instance();
        settings.pixelLighting = settings.specular = settings.glow = pixelLighting;
        d3d9::registerModule();
        RenderSystem::instance().loadModule("d3d9");
        RenderDevice* device = RenderSystem::instance().createDevice();
        device->create(width, height, 1, 3, 0, 0);
        world = std::make_unique<World>();
        world->clearColour = {1, 1, 1, 1};
        world->setUp(device, settings);
        world->setAssetPath(makeModelAssetFolder());
        game = std::make_unique<Game>();
        game->setWorld(world.get());
        game->registerEntity("player", new Player);
        game->registerEntity("collision", new CollisionEntity);
    }

    void TearDown() override
    {
        world->clearScene();
        game.reset();
        clearParticleMaterials();
        world.reset();
        resetOverlayResources();
        d3d9::resetModule();
        RenderSystem::instance().reset();
    }

    template <typename Kind>
    Kind& spawn(const std::string& type, const Vector3& position, const PropertySet& properties = {})
    {
        SceneFile scene;
        scene.entityRecords.push_back({type, {position, {}, 1}, properties});
        spawnSceneEntities(scene, *game);
        return static_cast<Kind&>(*game->entities.back());
    }

    void frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            game->step(frameTime);
    }

    // The red channel (0..1) of the last frame at a point of the screen's unit square.
    float brightnessAt(float x, float y) const
    {
        const std::vector<uint8_t> image = d3d9::module().d3dDevice->readBackBuffer(gpu::PixelOrder::RGBA);
        const int column = static_cast<int>(x * width), row = static_cast<int>(y * height);
        return image.at(static_cast<size_t>(row * width + column) * 4) / 255.0f;
    }

    bool pixelLighting = false;
    std::unique_ptr<World> world;
    std::unique_ptr<Game> game;
};

TEST_F(EntitiesGL, ThePlayersFadeBlackensTheScreenAtTheStartAndAtTheExit)
{
    Player& player = spawn<Player>("player", {0, 1000, 0});
    // The fade of a frame is 1 - fadeTime before the frame's update adds its time.
    struct Step {
        int frameCount;
        float brightness;
    } fadeIn[] = {{1, 0}, {29, 29 * frameTime}, {31, 1}};
    for (const Step& step : fadeIn) {
        frames(step.frameCount);
        EXPECT_NEAR(brightnessAt(0.5f, 0.5f), step.brightness, 2 / 255.0f) << "fading in";
        EXPECT_NEAR(brightnessAt(0.02f, 0.98f), step.brightness, 2 / 255.0f) << "the whole screen";
    }
    player.exiting = true;
    player.fadeTime = 0;
    frames(31);
    EXPECT_NEAR(brightnessAt(0.5f, 0.5f), 1 - 30 * frameTime, 2 / 255.0f) << "fading out";
}

TEST_F(EntitiesGL, AMessagePanelDimsItsPartOfTheScreen)
{
    spawn<CollisionEntity>("collision", {0, -20, 0}, {{"width", "400"}, {"height", "20"}});
    spawn<CollisionEntity>("collision", {0, 0, 0}, {{"width", "200"}, {"height", "100"}, {"message", "Hi"}});
    spawn<Player>("player", {0, 15, 0});
    frames(70);  // the fade-in is over and the player stands in the zone
    EXPECT_NEAR(brightnessAt(0.5f, 0.2f), 0.25f, 2 / 255.0f) << "three quarters black over white";
    EXPECT_NEAR(brightnessAt(0.5f, 0.4f), 1, 2 / 255.0f) << "below the panel";
    EXPECT_NEAR(brightnessAt(0.02f, 0.2f), 1, 2 / 255.0f) << "left of the panel";
}

// After the level warm-up, play that brings the fade, a message panel and its text links
// no program, in both lighting modes.
class LevelWarmUp : public EntitiesGL, public ::testing::WithParamInterface<bool> {
protected:
    LevelWarmUp() { pixelLighting = GetParam(); }

    uint64_t programsLinked() const { return gpu::glStatistics(*d3d9::module().d3dDevice)->programsLinked; }
};

TEST_P(LevelWarmUp, ReadiesTheProgramsOfWhatAppearsOnlyInPlay)
{
    spawn<CollisionEntity>("collision", {0, -20, 0}, {{"width", "400"}, {"height", "20"}});
    spawn<CollisionEntity>("collision", {0, 0, 0}, {{"width", "200"}, {"height", "100"}, {"message", "Hi"}});
    spawn<Player>("player", {0, 15, 0});
    warmUpLevel(*world);
    const uint64_t linked = programsLinked();
    frames(70);
    EXPECT_NEAR(brightnessAt(0.5f, 0.2f), 0.25f, 0.1f) << "the message panel shows";
    EXPECT_EQ(programsLinked(), linked);
}

INSTANTIATE_TEST_SUITE_P(BothModes, LevelWarmUp, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PerPixel" : "Vertex"; });

}  // namespace
}  // namespace QEL::test
