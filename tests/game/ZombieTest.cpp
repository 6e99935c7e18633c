// Zombies patrolling small levels: walking, falling, turning at walls and at each other.
#include "game/Player.h"
#include "game/Zombie.h"
#include "platform/os/VirtualKeys.h"
#include "tests/game/LevelFixture.h"

using namespace QEL;

namespace {

// Units per second along x; the sign of the velocity gives the direction.
constexpr float walkSpeed = 26.25f;

class ZombieTest : public test::LevelFixture {
protected:
    Zombie& spawnZombie(const Vector3& position) { return static_cast<Zombie&>(*spawn("zombie", position)); }

    // Steps until the zombie walks the other way; the frames it took, or -1.
    int framesUntilTurn(Zombie& zombie, int limit = 600)
    {
        // A turn is measured against the direction at the time of the call, so callers can set
        // walkRight beforehand.
        const bool before = zombie.walkRight;
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (zombie.walkRight != before)
                return frame;
        }
        // Callers assert a result above 0, or a zombie that never turned would go unnoticed.
        return -1;
    }
};

TEST_F(ZombieTest, StandsForOneFrameThenWalksLeftWhileFalling)
{
    Zombie& zombie = spawnZombie({0, 200, 0});
    frames(1);
    EXPECT_EQ(zombie.animation.currentFrame, 0) << "standing frame";
    EXPECT_EQ(zombie.body.velocity.x, -walkSpeed);
    frames(1);
    EXPECT_GE(zombie.animation.currentFrame, 1) << "walking frames";
    // Each frame adds 525 * frameTime of fall speed; at 1/60 s that is 8.75, or 17.5 after two
    // frames.
    EXPECT_NEAR(zombie.body.velocity.y, -2 * 525 * frameTime, 1e-3);
}

TEST_F(ZombieTest, TurnsAtWallsOfEitherKind)
{
    for (const char* wall : {"solid", "enemy-only"}) {
        SCOPED_TRACE(wall);
        game->clear();
        ground(-1000, 1000, 0);
        // The wall stands on the left because a zombie starts out walking left.
        zone(-120, -100, 0, 100, std::string(wall) == "solid" ? PropertySet{} : PropertySet{{"enemyclip", "true"}});
        Zombie& zombie = spawnZombie({0, 15, 0});
        ASSERT_GT(framesUntilTurn(zombie), 0);
        EXPECT_TRUE(zombie.walkRight);
        frames(2);
        EXPECT_EQ(zombie.body.velocity.x, walkSpeed);
    }
}

TEST_F(ZombieTest, TwoZombiesMeetingHeadOnBothTurnInTheSameFrame)
{
    ground(-1000, 1000, 0);
    Zombie& left = spawnZombie({-40, 15, 0});
    Zombie& right = spawnZombie({40, 15, 0});
    // The right zombie already walks left, so only this one has to be turned for them to meet.
    left.walkRight = true;
    const int turned = framesUntilTurn(left);
    ASSERT_GT(turned, 0);
    EXPECT_FALSE(left.walkRight);
    // framesUntilTurn stopped in the frame in which the left zombie turned, and no frame has run
    // since.
    EXPECT_TRUE(right.walkRight) << "in the same frame";
}

TEST_F(ZombieTest, AnEnemyOnlyWallLetsThePlayerPass)
{
    ground(-1000, 1000, 0);
    zone(40, 60, 0, 100, {{"enemyclip", "true"}});
    Player& player = static_cast<Player&>(*spawn("player", {0, 15, 0}));
    desktop.holdKey(os::VK_RIGHT);
    frames(60);
    // Past x = 60, the wall's far side, so the player went through it.
    EXPECT_GT(player.body.position.x, 100);
}

}  // namespace
