// The ninja on small levels: landing, running, jumping, wall jumps, zombies, and the keys
// bound in the settings.
#include <algorithm>

#include "collision/Camera.h"
#include "game/GameSettings.h"
#include "game/Player.h"
#include "game/Zombie.h"
#include "platform/os/VirtualKeys.h"
#include "tests/game/LevelFixture.h"

using namespace QEL;

namespace {

// At 60 frames a second gravity takes 525 / 60 = 8.75 off the vertical speed each frame, so an
// expected speed depends on exactly how many frames have run.
constexpr float jumpSpeed = 202.5f;
constexpr float gravity = 525;

class PlayerTest : public test::LevelFixture {
protected:
    // A player standing still on a wide floor whose top is y = 0.
    Player& standingPlayer(float x = 0)
    {
        // Starts 25 above its resting height of 15, so the player really falls and lands before
        // the test begins.
        Player& player = spawnPlayer({x, 40, 0});
        ground(-1000, 1000, 0);
        settle();
        return player;
    }

    // The highest point the player reaches while 'A' is held for `heldFrames`.
    float jumpApex(Player& player, int heldFrames)
    {
        // Leaves 'A' released only if `heldFrames` is below 90; otherwise the loop ends with the
        // key still down.
        desktop.holdKey('A');
        float apex = player.body.position.y;
        // 90 frames are 1.5 s, well past the top of the longest jump: 0.2 s of held rise and then
        // 193.75 / 525 = 0.37 s of slowing down.
        for (int frame = 0; frame < 90; ++frame) {
            // Checked before the frame runs, so the key is down for exactly `heldFrames` frames:
            // with 1, frame 0 sees it held and frame 1 does not.
            if (frame == heldFrames)
                desktop.releaseKey('A');
            frames(1);
            apex = std::max(apex, player.body.position.y);
        }
        return apex;
    }
};

TEST_F(PlayerTest, FallsOntoTheFloorAndStandsOnIt)
{
    Player& player = standingPlayer();
    EXPECT_NEAR(player.body.position.y, 15, 0.5) << "resting on its radius";
    EXPECT_EQ(player.body.velocity, (Vector3{0, 0, 0}));
    EXPECT_TRUE(player.onGround);
    EXPECT_EQ(player.animation.currentFrame, 0) << "standing frame";
    EXPECT_EQ(timesPlayed("ninja_fall.wav"), 1) << "one landing sound";
}

// A frame of 0.1 s (a loaded machine) is simulated in six steps of 1/60 s, as a game at
// 60 frames a second would, and drawn once: from rest the ninja falls
// 525 x (1 + 2 + ... + 6) / 60^2 units, where one step of 0.1 s would drop it 525 x 0.1^2.
TEST_F(PlayerTest, ASlowFrameFallsInSixtiethsOfASecondAndIsDrawnOnce)
{
    Player& player = spawnPlayer({0, 500, 0});
    // Forgets what spawning drew, so that the count of "present" below belongs to the one slow
    // step.
    gpuRecorder->clearLog();
    game->step(0.1f);
    // 525 x 21 / 3600 = 3.0625 units, against 5.25 for a single step of 0.1 s. The speed is 52.5
    // either way, so only the position tells the two apart.
    EXPECT_NEAR(player.body.position.y, 500 - gravity * 21 / 3600, 1e-3);
    EXPECT_NEAR(player.body.velocity.y, -gravity * 0.1f, 1e-3);
    EXPECT_EQ(gpuRecorder->callsNamed("present").size(), 1u);
}

TEST_F(PlayerTest, RunsAndBrakesOnTheGroundAndInTheAir)
{
    // Per frame the speed changes by 450 / 60 = 7.5 on the floor and 270 / 60 = 4.5 in the air: 20
    // x 7.5 = 150, 30 x 4.5 = 135, and 100 - 2 x 7.5 = 85. In the last case 12 - 7.5 = 4.5 is
    // within 10, so it becomes 0.
    struct Case {
        const char* name;
        bool onFloor;
        float startSpeed;
        int key;  // 0: none
        int frameCount;
        float expectedSpeed;
    } cases[] = {
        {"reaches 150 after a third of a second", true, 0, os::VK_RIGHT, 20, 150},
        {"accelerates by 450 per second on the ground", true, 0, os::VK_LEFT, 10, -75},
        {"accelerates by 270 per second in the air", false, 0, os::VK_RIGHT, 30, 135},
        {"brakes by 450 per second", true, 100, 0, 2, 85},
        {"stops when braking leaves 10 or less", true, 12, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->clear();
        // From y = 5000 with no floor, the airborne player is still falling when its 30 frames
        // end.
        Player& player = c.onFloor ? standingPlayer() : spawnPlayer({0, 5000, 0});
        player.body.velocity.x = c.startSpeed;
        if (c.key != 0)
            desktop.holdKey(c.key);
        frames(c.frameCount);
        // A key left down would go on pushing the player of the next case.
        if (c.key != 0)
            desktop.releaseKey(c.key);
        EXPECT_NEAR(player.body.velocity.x, c.expectedSpeed, 1e-3);
    }
}

TEST_F(PlayerTest, HoldingAKeyAtTheLimitKeepsTheSpeedNear150WithTheRunningFrames)
{
    // At the limit the player brakes and accelerates by turns, by 450 / 60 = 7.5.
    Player& player = standingPlayer();
    desktop.holdKey(os::VK_RIGHT);
    // 20 frames x 7.5 bring the speed to the limit of 150, so the loop sees only the swing around
    // it, one step of 7.5 either way.
    frames(20);
    for (int frame = 0; frame < 30; ++frame) {
        frames(1);
        EXPECT_GE(player.body.velocity.x, 142.5f - 1e-3f);
        EXPECT_LE(player.body.velocity.x, 157.5f + 1e-3f);
        EXPECT_GE(player.animation.currentFrame, 3);
        EXPECT_LE(player.animation.currentFrame, 6);
    }
    EXPECT_EQ(timesPlayed("ninja_steps.wav"), 1) << "the footsteps loop keeps playing";
}

TEST_F(PlayerTest, RunsAndJumpsWithTheKeysBoundInTheSettings)
{
    GameSettings::instance().rightKey = 'D';
    GameSettings::instance().jumpKey = os::VK_SPACE;
    Player& player = standingPlayer();
    // These are the keys that the other tests run and jump with. They stay down when the new ones
    // are pressed, so the second half also shows that they do not get in the way.
    desktop.holdKey(os::VK_RIGHT);
    desktop.holdKey('A');
    frames(5);
    EXPECT_EQ(player.body.velocity.x, 0) << "the default keys are no longer bound";
    EXPECT_FALSE(player.jumping);
    desktop.holdKey('D');
    desktop.holdKey(os::VK_SPACE);
    frames(1);
    EXPECT_GT(player.body.velocity.x, 0);
    EXPECT_TRUE(player.jumping);
}

TEST_F(PlayerTest, RunsAndJumpsWithAGameControllerBesideTheKeyboard)
{
    // Multiplying by `direction` turns a run to the left into a positive speed, so one check
    // serves both sides: -7.5 x -1 = 7.5.
    const struct {
        int run;
        float direction;
    } cases[] = {
        {os::VK_GAMEPAD_DPAD_RIGHT, 1},
        {os::VK_GAMEPAD_DPAD_LEFT, -1},
        {os::VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT, 1},
        {os::VK_GAMEPAD_LEFT_THUMBSTICK_LEFT, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        Player& player = standingPlayer();
        desktop.holdKey(c.run);
        desktop.holdKey(os::VK_GAMEPAD_A);
        frames(1);
        EXPECT_GT(player.body.velocity.x * c.direction, 0);
        EXPECT_TRUE(player.jumping);
        desktop.releaseKey(c.run);
        desktop.releaseKey(os::VK_GAMEPAD_A);
        // Each pass builds its own player and floor, so the old ones have to go first.
        game->clear();
    }
}

TEST_F(PlayerTest, JumpsHigherTheLongerTheKeyIsHeldUpToAFifthOfASecond)
{
    // Take-off speed: the jump speed less this frame's gravity; held, it lasts 0.2 s,
    // then the player rises ballistically by v0² / 2g.
    const float takeOff = jumpSpeed - gravity * frameTime;
    // Take-off is 202.5 - 8.75 = 193.75, which gives 193.75² / 1050 = 35.8 units of free rise.
    const float ballistic = takeOff * takeOff / (2 * gravity);
    // Held for one frame the rise is 3.2 + 35.8 = 39.0; held for 30 frames (0.5 s) it is 38.75 +
    // 35.8 = 74.5, because only the first 0.2 s count. The tolerance of 4 is far smaller than the
    // gap between them.
    struct Case {
        int heldFrames;
        float expectedRise;
    } cases[] = {{1, takeOff * frameTime + ballistic}, {30, takeOff * 0.2f + ballistic}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldFrames);
        game->clear();
        Player& player = standingPlayer();
        const float start = player.body.position.y;
        EXPECT_NEAR(jumpApex(player, c.heldFrames) - start, c.expectedRise, 4);
    }
    // One sound for each of the two cases: holding the key for 30 frames does not start a second
    // jump.
    EXPECT_EQ(timesPlayed("ninja_jump.wav"), 2);
}

TEST_F(PlayerTest, WallJumpsAwayFromAWall)
{
    // Touching the wall on its right while falling, with right and 'A' held.
    Player& player = spawnPlayer({26, 100, 0});
    // The wall's left face is at x = 40 and the player, of radius 15 at x = 26, reaches to 41, so
    // they touch from the start. There is no floor, so the jump can only come from the wall.
    zone(40, 80, -200, 400);
    desktop.holdKey(os::VK_RIGHT);
    desktop.holdKey('A');
    frames(2);
    EXPECT_TRUE(player.jumping);
    // The right key is still held and pulls back by up to 4.5 a frame in the air, 9 over the two
    // frames, hence the slack of 10.
    EXPECT_LT(player.body.velocity.x, -jumpSpeed + 10) << "pushed off at the jump speed";
    // Half the jump speed is 101.25; up to two frames of gravity may already have taken 17.5 off
    // it, leaving 83.75.
    EXPECT_GT(player.body.velocity.y, 0.5f * jumpSpeed - 2 * gravity * frameTime - 1e-3f) << "and up at half of it";
    EXPECT_LE(player.body.velocity.y, 0.5f * jumpSpeed);
    frames(10);
    EXPECT_LT(player.body.position.x, 26 - 30) << "away from the wall";
}

TEST_F(PlayerTest, StompsAZombieFromAbove)
{
    ground(-1000, 1000, 0);
    spawn("zombie", {0, 15, 0});
    Player& player = spawnPlayer({0, 90, 0});
    // Stops in the very frame in which the zombie disappears. One more frame would take 8.75 off
    // the bounce and break the exact speed check below. The 60 frames only bound the wait.
    for (int frame = 0; frame < 60 && !entitiesNamed("Zombie").empty(); ++frame)
        frames(1);
    ASSERT_TRUE(entitiesNamed("Zombie").empty()) << "the zombie is removed";
    EXPECT_FLOAT_EQ(player.body.velocity.y, jumpSpeed) << "bounced up";
    EXPECT_TRUE(player.jumping);
    // Either of the two sounds may be played, so their sum is what has to be 1.
    EXPECT_EQ(timesPlayed("ninja_kill1.wav") + timesPlayed("ninja_kill2.wav"), 1);
    EXPECT_EQ(timesPlayed("ninja_jump.wav"), 1);
    EXPECT_EQ(timesPlayed("ninja_suffer.wav"), 0);
}

TEST_F(PlayerTest, IsSentBackToItsStartByAZombieFromTheSideKeepingItsVelocity)
{
    Player& player = standingPlayer(-300);
    // A copy taken before the player is moved, to compare with after the send-back.
    const Vector3 start = player.spawnPoint;
    player.body.position.x = 60;  // walked there
    spawn("zombie", {100, 15, 0});
    // The start lies at x = -300 and the player now stands at 60, so an x of 0 or less shows that
    // it was sent back.
    for (int frame = 0; frame < 120 && player.body.position.x > 0; ++frame)
        frames(1);
    EXPECT_FLOAT_EQ(player.body.position.x, start.x);
    EXPECT_EQ(entitiesNamed("Zombie").size(), 1u) << "the zombie is unharmed";
    const auto played = playedSounds();
    const auto suffer = std::find_if(played.begin(), played.end(),
                                     [](const test::PlayedSound& sound) { return sound.file == "ninja_suffer.wav"; });
    ASSERT_NE(suffer, played.end());
    // The last position recorded for the sound has to be the start, not the place of the
    // collision.
    EXPECT_EQ(suffer->positions.back(), start) << "heard at the start point";
}

// Deadly ground under the start: the ninja falls onto it, is sent back, and falls again.
TEST_F(PlayerTest, ASendBackIsCountedFlashesRedAndShowsInTheCorner)
{
    ground(-1000, 1000, 0, {{"deadzone", "true"}});
    Player& player = spawnPlayer({0, 100, 0});
    int frame = 0;
    // `frame` is counted on in the second wait below, so its limit of 240 covers both loops
    // together.
    while (player.deaths == 0 && ++frame < 120)
        frames(1);
    ASSERT_EQ(player.deaths, 1);
    EXPECT_EQ(player.deathFlash.owner, world->overlay);
    EXPECT_EQ(player.deathFlash.colour, (Vector4{0.8f, 0.05f, 0.02f, 0.6f})) << "red at once";
    // The flash fades over 0.4 s: its update after k frames has seen (k - 1) / 60 s.
    frames(13);
    // 12 frames are 0.2 s, half of the fade, so the alpha is 0.6 x 0.5 = 0.3.
    EXPECT_NEAR(player.deathFlash.colour.w, 0.6f * (1 - 12 * frameTime / 0.4f), 1e-4);
    // 25 frames after the send-back the flash has seen 24 / 60 = 0.4 s, its whole length.
    frames(12);
    EXPECT_EQ(player.deathFlash.owner, nullptr) << "gone after 0.4 s";
    EXPECT_EQ(player.deaths, 1) << "not yet fallen again";

    EXPECT_EQ(player.status.text.text, "Deaths 1   Time 0:00");
    ASSERT_FALSE(player.status.text.glyphs.empty());
    EXPECT_EQ(player.status.text.glyphs.front().owner, world->overlay);
    EXPECT_LT(player.status.text.order, player.fadeQuad.order) << "the fades cover the corner";
    while (player.deaths < 2 && ++frame < 240)
        frames(1);
    frames(30);
    EXPECT_EQ(player.status.text.text, "Deaths 2   Time 0:01");
}

TEST(LevelStatusDisplay, DescribesDeathsAndWholeSecondsAsMinutesAndSeconds)
{
    // Seconds are cut off, not rounded (59.99 shows 0:59), and padded to two digits (1:05).
    // Minutes run on past an hour, so 3600 s is 60:00.
    const struct {
        int deaths;
        float seconds;
        const char* text;
    } cases[] = {
        {0, 0, "Deaths 0   Time 0:00"},
        {3, 59.99f, "Deaths 3   Time 0:59"},
        {12, 65.5f, "Deaths 12   Time 1:05"},
        {1, 3600, "Deaths 1   Time 60:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelStatusDisplay::describe(c.deaths, c.seconds), c.text);
}

TEST_F(PlayerTest, TheCameraFollowsSmoothlyFromBehind)
{
    Player& player = standingPlayer(100);
    // Five seconds give the smoothed camera time to come within 0.1 of its final place: 35 above
    // the player and 180 in front of the play plane on the negative z side.
    frames(300);
    const Camera& camera = *world->camera;
    EXPECT_NEAR(camera.position.x, 100, 0.1);
    EXPECT_NEAR(camera.position.y, player.body.position.y + 35, 0.1);
    EXPECT_NEAR(camera.position.z, -180, 0.1);
    EXPECT_GT(camera.forward.z, 0.9f) << "looking into the play plane";
}

}  // namespace
