// The six levels of the game's content with their entities: the ninja lands where it
// starts and waits there, the zombies come to rest on the ground, and walking into the
// exit ends the level loop with result 1.
#include <algorithm>

#include "collision/Camera.h"
#include "core/Matrix4.h"
#include "game/CollisionEntity.h"
#include "game/Player.h"
#include "game/SoundEmitter.h"
#include "scene/SceneFile.h"
#include "world/SpawnSceneEntities.h"
#include "graphics/OverlayElement.h"
#include "world/SceneInstance.h"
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
            std::unique_ptr<SceneInstance> level(world->instantiate(scene));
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
            if (static_cast<CollisionEntity*>(zone)->exit)
                return static_cast<CollisionEntity*>(zone);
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

// Where the ninja's figure lies on the screen (the unit square, y down): its body sphere
// with the head's and the scarf's reach, as the camera projects it.
OverlayElement::Rect screenRectOf(const Player& player, Camera& camera)
{
    OverlayElement::Rect rect{1, 1, 0, 0};
    const Vector3 p = player.body.position;
    for (float x : {p.x - 20, p.x + 20})
        for (float y : {p.y - 20, p.y + 22})
            for (float z : {-15.0f, 15.0f}) {
                const Vector4 clip = transform({x, y, z, 1}, camera.viewProjection());
                const float sx = (clip.x / clip.w + 1) / 2, sy = (1 - clip.y / clip.w) / 2;
                rect = {std::min(rect.x0, sx), std::min(rect.y0, sy), std::max(rect.x1, sx), std::max(rect.y1, sy)};
            }
    return rect;
}

bool overlap(const OverlayElement::Rect& a, const OverlayElement::Rect& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The ninja dropped into each message zone at its left and at its right end: while the
// message shows, its panel lies above the ninja.
TEST_F(ContentLevelsTest, AMessagePanelNeverCoversThePlayerInItsZone)
{
    int zonesSeen = 0;
    forEachLevel([&](Player& player) {
        for (Entity* entity : entitiesNamed("CollisionEntity")) {
            const auto& zone = static_cast<const CollisionEntity&>(*entity);
            if (!zone.hasMessage)
                continue;
            SCOPED_TRACE(zone.message);
            ++zonesSeen;
            const float half = zone.body.size.x / 2;
            for (float x : {zone.body.position.x - half + 16, zone.body.position.x + half - 16}) {
                player.body.position = {x, zone.body.position.y + 16, 0};
                player.body.velocity = {};
                int shown = 0;
                for (int frame = 0; frame < 40; ++frame) {
                    frames(1);
                    if (zone.panel.owner == nullptr)
                        continue;
                    ++shown;
                    const OverlayElement::Rect figure = screenRectOf(player, *world->camera);
                    EXPECT_FALSE(overlap(zone.panel.rect, figure))
                        << "ninja " << figure.x0 << ", " << figure.y0 << " - " << figure.x1 << ", " << figure.y1;
                }
                EXPECT_GT(shown, 0) << "the message showed at x " << x;
            }
        }
    });
    EXPECT_GE(zonesSeen, 7);
}

}  // namespace
