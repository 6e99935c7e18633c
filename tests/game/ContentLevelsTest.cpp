// The six levels of the game's content with their entities: the ninja lands where it
// starts and waits there, the zombies come to rest on the ground, and walking into the
// exit ends the level loop with result 1.
#include "game/CollisionEntity.h"
#include "game/Player.h"
#include "game/SoundEmitter.h"
#include "game_framework/SceneFile.h"
#include "game_framework/SpawnSceneEntities.h"
#include "graphics/SceneInstance.h"
#include "platform/os/VirtualKeys.h"
#include "tests/game/LevelFixture.h"

using namespace QEL;

namespace {

class ContentLevelsTest : public test::LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        assetFolder = "assets/";
        world->setAssetPath(assetFolder);
        game->registerEntity("sound", new Sound);
    }

    // Each level in turn, instanced and spawned, for the check.
    template <typename Check>
    void forEachLevel(Check check)
    {
        for (int act = 1; act <= 6; ++act) {
            SCOPED_TRACE("level " + std::to_string(act));
            SceneFile& scene = *world->getScene("level_act" + std::to_string(act) + ".qel3d");
            std::unique_ptr<SceneInstance> level(scene.instantiate(*world));
            spawnSceneEntities(scene, *game);
            ASSERT_EQ(entitiesNamed("player").size(), 1u);
            check(static_cast<Player&>(*entitiesNamed("player")[0]));
            world->clearScene();
            game->clear();
        }
    }

    CollisionEntity* exitZone()
    {
        for (Entity* zone : entitiesNamed("CollisionEntity"))
            if (static_cast<CollisionEntity*>(zone)->exit) return static_cast<CollisionEntity*>(zone);
        return nullptr;
    }
};

TEST_F(ContentLevelsTest, EveryLevelHoldsAPlayerThatLandsAtItsStart)
{
    forEachLevel([this](Player& player) {
        frames(180);
        EXPECT_TRUE(player.onGround) << "standing on something";
        EXPECT_NEAR(player.body.position.x, player.spawnPoint.x, 1);
        EXPECT_GT(player.body.position.y, player.spawnPoint.y - 100) << "not fallen through the floor";
        EXPECT_FALSE(player.exiting);
        EXPECT_EQ(timesPlayed("ninja_suffer.wav"), 0);
        for (Entity* zombie : entitiesNamed("Zombie"))
            EXPECT_EQ(zombie->body.velocity.y, 0) << "a zombie resting on the ground";
    });
}

TEST_F(ContentLevelsTest, WalkingIntoTheExitEndsTheLevelWithResultOne)
{
    desktop.setFrequency(600);
    desktop.setCounterStep(10);  // 1/60 s per frame
    desktop.holdKey(os::VK_RIGHT);
    forEachLevel([this](Player& player) {
        const CollisionEntity* exit = exitZone();
        ASSERT_NE(exit, nullptr);
        // Just left of the exit, standing on what it stands on.
        player.body.position = exit->body.position + Vector3{-exit->body.size.x / 2 - 20, 15, 0};
        EXPECT_EQ(game->run(), 1);
        EXPECT_TRUE(player.exiting);
    });
}

}  // namespace
