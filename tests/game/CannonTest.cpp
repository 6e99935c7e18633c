// Cannons firing at a player on small levels, and the bullets they fire.
#include <set>

#include "game/Bullet.h"
#include "game/Cannon.h"
#include "game/Explosion.h"
#include "game/Player.h"
#include "graphics/Billboard.h"
#include "graphics/ParticleRenderer.h"
#include "tests/game/LevelFixture.h"

using namespace QEL;

namespace {

// Units per second, for the velocities expected of cannons and for the bullets that the tests
// launch themselves.
constexpr float bulletSpeed = 150;

class CannonTest : public test::LevelFixture {
protected:
    Cannon& spawnCannon(const Vector3& position, const PropertySet& properties = {})
    {
        return static_cast<Cannon&>(*spawn("cannon", position, properties));
    }
    std::vector<Entity*> bullets() { return entitiesNamed("Bullet"); }
    // The count check only records a failure and goes on, so at(0) is what stops a test without a
    // bullet, by throwing. The reference is good only while the bullet is in the game; fetch it
    // again after frames that may remove it.
    Bullet& onlyBullet()
    {
        EXPECT_EQ(bullets().size(), 1u);
        return static_cast<Bullet&>(*bullets().at(0));
    }
};

// The aimed case works out as follows: the player at (120, 160) is 200 units away, so a speed of
// 150 scales the offset by 0.75 to (90, 120). The four named modes ignore where the player is.
TEST_F(CannonTest, FiresOnTheFirstFrameInRangeAt150InItsDirection)
{
    struct Case {
        const char* mode;
        Vector3 velocity;
    } cases[] = {
        {"top", {0, bulletSpeed, 0}},   {"left", {-bulletSpeed, 0, 0}}, {"right", {bulletSpeed, 0, 0}},
        {"down", {0, -bulletSpeed, 0}}, {"Top", {90, 120, 0}},  // not a mode: the cannon stays aimed at the player
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        game->clear();
        spawnPlayer({120, 160, 0});
        spawnCannon({0, 0, 0}, {{"mode", c.mode}});
        frames(1);
        Bullet& bullet = onlyBullet();
        EXPECT_NEAR(bullet.body.velocity.x, c.velocity.x, 1e-3);
        EXPECT_NEAR(bullet.body.velocity.y, c.velocity.y, 1e-3);
        EXPECT_EQ(bullet.body.velocity.z, 0);
    }
    // The sound count runs on across game->clear(), so one shot in each of the five cases adds up
    // to 5.
    EXPECT_EQ(timesPlayed("fire.wav"), 5);
}

// The two distances lie half a unit either side of the limit. At 60 frames a second, 250 frames
// last about 4.17 s, just long enough for the third shot.
TEST_F(CannonTest, FiresOnlyWithinThreeHundredUnitsAndEveryTwoSeconds)
{
    struct Case {
        float distance;
        size_t bulletsAfterFourSeconds;
    } cases[] = {{299.5f, 3}, {300.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        game->clear();
        // The ground keeps the player from falling out of range during the four seconds.
        ground(-1000, 1000, 0);
        spawnPlayer({0, 15, 0});
        // Cannon and player share the height 15, so the distance along x is the whole distance.
        // Firing upwards keeps the bullets away from player and ground, so that they are still
        // there to be counted.
        spawnCannon({c.distance, 15, 0}, {{"mode", "top"}});
        frames(250);
        EXPECT_EQ(bullets().size(), c.bulletsAfterFourSeconds) << "at 0, 2 and 4 seconds";
    }
}

TEST_F(CannonTest, StaysIdleInALevelWithoutAPlayer)
{
    spawnCannon({0, 0, 0});
    // At 60 frames a second this is 3 s, longer than the two seconds between shots.
    frames(180);
    EXPECT_TRUE(bullets().empty());
}

TEST_F(CannonTest, AimedShotsHitWhereThePlayerWas)
{
    ground(-1000, 1000, 0);
    Player& player = spawnPlayer({100, 15, 0});
    // The player must be at rest before the target is taken, or it would still move between the
    // aim and the check.
    settle();
    // A copy, because the hit moves the player.
    const Vector3 target = player.body.position;
    // The offset to the player is about (200, -100), some 224 units, which a bullet at 150 covers
    // in about 1.5 s.
    Cannon& cannon = spawnCannon({-100, 115, 0});
    frames(1);
    const Vector3 aim = withLength(target - cannon.body.position, bulletSpeed);
    Bullet& bullet = onlyBullet();
    EXPECT_NEAR(bullet.body.velocity.x, aim.x, 1e-3);
    EXPECT_NEAR(bullet.body.velocity.y, aim.y, 1e-3);
    frames(100);  // 1.5 s flight; the next shot comes at 2 s
    EXPECT_TRUE(bullets().empty()) << "gone at the hit";
    EXPECT_EQ(timesPlayed("ninja_suffer.wav"), 1) << "the player was sent back";
}

TEST_F(CannonTest, PlainBulletsGlowAndFlameBulletsPuffEveryFiftiethOfASecond)
{
    spawnPlayer({0, 5000, 0});  // in range only for the sake of the aim
    spawnCannon({0, 4900, 0}, {{"mode", "right"}});
    frames(1);
    Bullet& plain = onlyBullet();
    EXPECT_EQ(plain.sprite.renderer, world->particles);
    EXPECT_EQ(plain.sprite.flags, 1u);
    EXPECT_EQ(plain.sprite.material, particleMaterial(*world, "exp1.tga", AdditiveBlend));

    game->clear();
    spawnPlayer({0, 5000, 0});
    spawnCannon({0, 4900, 0}, {{"mode", "right"}, {"gun", "gas"}});
    // The first puff comes with the first update, the next when the timer has run
    // below 0 again: every third frame of 0.02 s.
    for (int frame = 1; frame <= 9; ++frame) {
        frames(1, 0.02f);
        // The integer division gives 1 for frames 1 to 3, 2 for frames 4 to 6 and 3 for frames 7
        // to 9.
        EXPECT_EQ(entitiesNamed("ParticleScript").size(), size_t((frame + 2) / 3)) << "frame " << frame;
    }
    Bullet& flame = onlyBullet();
    EXPECT_TRUE(flame.flame && flame.gas);
    EXPECT_EQ(flame.sprite.renderer, nullptr) << "no sprite";
    EXPECT_EQ(timesPlayed("flames.wav"), 1);
    // Materials are compared by pointer, which relies on particleMaterial returning the same Pass
    // for the same texture and blend.
    std::set<Pass*> glowingFrames;
    for (int frame = 1; frame <= 7; ++frame)
        glowingFrames.insert(particleMaterial(*world, "exp" + std::to_string(frame) + "_g.tga", AdditiveBlend));
    const auto& drawn = world->particles->billboards();
    // Without particles the loop below would check nothing and pass, so the test stops here.
    ASSERT_FALSE(drawn.empty());
    for (const Billboard* particle : drawn) {
        if (particle->flags & Billboard::Glows) {
            EXPECT_EQ(glowingFrames.count(particle->material), 1u) << "gas flames use the glowing fireball frames";
        }
    }
}

TEST_F(CannonTest, BulletsPassDeadlyZonesAndEndAtEverythingElse)
{
    struct Case {
        const char* name;
        PropertySet zone;
        bool passes;
    } cases[] = {
        {"deadly", {{"deadzone", "true"}}, true},
        {"solid", {}, false},
        {"exit", {{"exit", "true"}}, false},
        {"message", {{"message", "Hi"}}, false},
        {"enemy-only", {{"enemyclip", "true"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->clear();
        zone(50, 70, -50, 50, c.zone);
        auto* bullet = new Bullet;
        bullet->body.velocity = {bulletSpeed, 0, 0};
        game->add(bullet);
        // At 60 frames a second the bullet can cover 150 units, enough to be through the zone,
        // which ends at x 70, if nothing stops it.
        frames(60);
        EXPECT_EQ(bullets().size(), c.passes ? 1u : 0u);
    }
}

TEST_F(CannonTest, TwoBulletsThatMeetRemoveEachOther)
{
    // The bullets start 100 units apart and close at 300 a second, so they meet within 1/3 s, or
    // 20 frames at 60 a second; 30 leave some room.
    for (float x : {-50.0f, 50.0f}) {
        auto* bullet = new Bullet;
        bullet->body.position = {x, 0, 0};
        bullet->body.velocity = {x < 0 ? bulletSpeed : -bulletSpeed, 0, 0};
        game->add(bullet);
    }
    frames(30);
    EXPECT_TRUE(bullets().empty());
    // The renderer lists pointers to sprites that are part of the bullets, so an entry left behind
    // would point into a removed bullet.
    EXPECT_TRUE(world->particles->billboards().empty()) << "their sprites are gone";
}

}  // namespace
