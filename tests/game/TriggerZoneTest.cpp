// Level boxes and trigger zones: their properties, and what the player meets in them —
// deadly ground, messages, reverb, final music and the exit that ends the level.
#include <algorithm>

#include "game/CollisionEntity.h"
#include "game/Player.h"
#include "graphics/OverlayLayer.h"
#include "graphics/ParticleRenderer.h"
#include "platform/os/VirtualKeys.h"
#include "tests/game/LevelFixture.h"

using namespace QEL;

namespace {

// Builds small levels out of boxes and a player, steps them frame by frame and looks at the zone,
// the player and the recorded sounds. The entities belong to the game, so the references the
// helpers return are good only until it is cleared.
class TriggerZoneTest : public test::LevelFixture {
protected:
    CollisionEntity& spawnZone(const PropertySet& properties)
    {
        // The cast is unchecked and relies on "collision" creating a CollisionEntity.
        return static_cast<CollisionEntity&>(*spawn("collision", {0, 0, 0}, properties));
    }
    // A player standing on the floor inside a zone with these properties.
    CollisionEntity& playerStandingIn(const PropertySet& properties)
    {
        ground(-1000, 1000, 0);
        // The new reference hides the fixture's zone() from its own initialiser on, so the call
        // needs `this->`. The zone is also spawned before the player, and the final music test
        // counts on it being updated first.
        auto& zone = static_cast<CollisionEntity&>(*this->zone(-100, 100, 0, 100, properties));
        // x = 0 lies in the middle of the zone, so the player touches it without having to move.
        spawnPlayer({0, 15, 0});
        return zone;
    }
};

TEST_F(TriggerZoneTest, PropertiesShapeTheBoxAndChooseItsKind)
{
    struct Case {
        const char* name;
        PropertySet properties;
        Vector3 size;
        // Whom the box stops: 1 is the plain solid box, 2 a wall for enemies only, and 0 a trigger
        // that everything passes through. In the row with both properties, exit's 0 replaces the 2
        // that enemyclip alone would give.
        int32_t mask;
        bool deadly, exit, message, reverb;
    } cases[] = {
        {"a box without length", {{"width", "100"}, {"height", "10"}}, {100, 10, 0}, 1, false, false, false, false},
        {"length is spelled lenght", {{"length", "7"}, {"lenght", "5"}}, {0, 0, 5}, 1, false, false, false, false},
        {"enemy-only wall", {{"enemyclip", "true"}}, {}, 2, false, false, false, false},
        {"the exit comes after enemyclip", {{"enemyclip", "true"}, {"exit", "true"}}, {}, 0, false, true, false, false},
        {"deadly ground stays solid", {{"deadzone", "true"}}, {}, 1, true, false, false, false},
        {"only the exact text true counts", {{"exit", "True"}, {"deadzone", "yes"}}, {}, 1, false, false, false, false},
        {"message", {{"message", "Hello"}}, {}, 0, false, false, true, false},
        {"reverb room", {{"sound", "tube"}}, {}, 0, false, false, false, true},
        {"unknown room: a trigger that keeps the reverb", {{"sound", "hall"}}, {}, 0, false, false, false, false},
        {"final music", {{"final", ""}}, {}, 0, false, false, false, false},
        {"checkpoint", {{"checkpoint", "true"}}, {}, 0, false, false, false, false},
        {"checkpoint only with true", {{"checkpoint", "yes"}}, {}, 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes pile up at the origin from case to case, which does no harm because no frame
        // is run here.
        CollisionEntity& zone = spawnZone(c.properties);
        EXPECT_EQ(zone.body.shape, CollisionBody::Shape::Box);
        EXPECT_EQ(zone.body.size, c.size);
        EXPECT_EQ(zone.body.mask, c.mask);
        EXPECT_EQ(zone.deadly, c.deadly);
        EXPECT_EQ(zone.exit, c.exit);
        EXPECT_EQ(zone.hasMessage, c.message);
        EXPECT_EQ(zone.setsReverb, c.reverb);
        // The property's presence is enough, even with an empty value, unlike exit, deadzone and
        // checkpoint, which need "true".
        EXPECT_EQ(zone.finalMusic != nullptr, c.properties.count("final") == 1);
        // Two rows carry the checkpoint property. Only the one with "true" becomes a trigger with
        // mask 0; "yes" leaves a solid box with mask 1, and the mask tells them apart here.
        EXPECT_EQ(zone.checkpoint, c.mask == 0 && c.properties.count("checkpoint") == 1);
    }
}

// Running right, the ninja passes a checkpoint one cell wide and then meets a deadly block.
TEST_F(TriggerZoneTest, ACheckpointMovesTheStartPointThereLightsItsMarkerAndChimesOnce)
{
    ground(-1000, 1000, 0);
    // From 100 to 132 the zone is 32 wide, so its middle is x = 116, the x of the spot expected
    // below.
    auto& checkpoint = static_cast<CollisionEntity&>(*zone(100, 132, 0, 64, {{"checkpoint", "true"}}));
    zone(300, 340, 0, 40, {{"deadzone", "true"}});
    Player& player = spawnPlayer({0, 15, 0});
    const Vector3 spot{116, 16, 0};  // the marker cell's centre: half a ninja in, on the floor
    frames(1);
    EXPECT_EQ(checkpoint.checkpointMarker.renderer, world->particles) << "the marker shows from the start";
    EXPECT_EQ(checkpoint.checkpointMarker.colour, (Vector4{0.25f, 0.25f, 0.3f, 1})) << "faint";
    EXPECT_EQ(checkpoint.checkpointMarker.position, (spot + Vector3{0, 0, 8}));

    desktop.holdKey(os::VK_RIGHT);
    int frame = 0;
    // Stops at the first death, so that the checks see the player in the frame it was sent back.
    // The limit of 300 frames ends the loop if it never dies.
    while (player.deaths == 0 && ++frame < 300)
        frames(1);
    ASSERT_EQ(player.deaths, 1);
    EXPECT_EQ(player.spawnPoint, spot);
    EXPECT_EQ(player.body.position, spot) << "sent back to the checkpoint, not to the start";
    EXPECT_TRUE(checkpoint.checkpointReached);
    EXPECT_EQ(checkpoint.checkpointMarker.colour, (Vector4{1, 0.85f, 0.45f, 1})) << "lit";
    EXPECT_EQ(checkpoint.checkpointMarker.flags, Billboard::Glows);
    // With the key still held, the ninja would run on from the checkpoint into the deadly block
    // again.
    desktop.releaseKey(os::VK_RIGHT);
    frames(30);  // standing in the checkpoint again
    const auto played = playedSounds();
    const auto chime = std::find_if(played.begin(), played.end(),
                                    [](const test::PlayedSound& sound) { return sound.file == "checkpoint.wav"; });
    ASSERT_NE(chime, played.end());
    EXPECT_EQ(chime->positions.back(), spot);
    EXPECT_EQ(timesPlayed("checkpoint.wav"), 1) << "once, however long it is touched";
}

TEST_F(TriggerZoneTest, DeadlyGroundSendsThePlayerBackToItsStart)
{
    ground(-1000, 1000, 0, {{"deadzone", "true"}});
    Player& player = spawnPlayer({0, 100, 0});
    // The lowest height has to be tracked in each frame, because the player is back up at its
    // start by the time the loop ends and its last position alone would not show the fall.
    float lowest = 100;
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        lowest = std::min(lowest, player.body.position.y);
    }
    EXPECT_LT(lowest, 20) << "it reached the ground";
    EXPECT_GT(player.body.position.y, 20) << "and went back up to its start";
    // At least once, since one second may hold more than one fall.
    EXPECT_GE(timesPlayed("ninja_suffer.wav"), 1);
}

TEST_F(TriggerZoneTest, AMessageShowsFromTheFrameAfterTheFirstTouchUntilTheFrameAfterTheLast)
{
    ground(-1000, 1000, 0);
    // The two spaces in the text show that blanks get no glyph: "Jump" and "now" make 4 + 3 = 7.
    auto& zone = static_cast<CollisionEntity&>(*this->zone(100, 200, 0, 100, {{"message", "Jump  now"}}));
    Player& player = spawnPlayer({0, 15, 0});
    desktop.holdKey(os::VK_RIGHT);
    // Shown means both that the panel is attached to the world's overlay and that the text has
    // glyphs.
    auto shown = [&] { return zone.panel.owner == world->overlay && !zone.text.glyphs.empty(); };

    int frame = 0;
    // The check runs after each frame, including the one that first sets playerInside, and this is
    // what pins the message to the following frame.
    do {
        frames(1);
        EXPECT_FALSE(shown()) << "not before the first touch, nor in its frame";
    } while (!zone.playerInside && ++frame < 300);
    ASSERT_TRUE(zone.playerInside) << "the player reached the zone";
    frames(1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(zone.text.glyphs.size(), 7u) << "one glyph per character but spaces";
    EXPECT_EQ(zone.panel.colour, (Vector4{0, 0, 0, 0.75f}));

    // The frame count goes on from the first loop, so both walks together are limited to about 600
    // frames.
    while (zone.playerInside && ++frame < 600)
        frames(1);
    // The player left on the far side, having crossed the whole zone.
    EXPECT_GT(player.body.position.x, 200);
    EXPECT_TRUE(shown()) << "still shown in the first frame without a touch";
    frames(1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(zone.panel.owner, nullptr);
}

TEST_F(TriggerZoneTest, SoundZonesSetTheirReverbEveryFrameThePlayerTouchesThem)
{
    struct Case {
        const char* room;
        std::vector<unsigned> environments;
    } cases[] = {
        {"room", {2, 2, 2}}, {"cave", {8, 8, 8}}, {"auditorium", {6, 6, 6}}, {"tube", {21, 21, 21}}, {"hall", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        // Removes the previous case's zone and player, which would otherwise go on setting their
        // own reverb.
        game->clear();
        // The record of reverbs is not emptied between cases, so only what comes after this mark
        // belongs to the current one.
        const size_t before = reverbsSet().size();
        playerStandingIn({{"sound", c.room}});
        frames(3);
        const std::vector<unsigned> all = reverbsSet();
        // Three frames of contact give three entries; a zone with the unknown room "hall" adds
        // none.
        EXPECT_EQ(std::vector<unsigned>(all.begin() + before, all.end()), c.environments);
    }
}

TEST_F(TriggerZoneTest, TheFinalMusicStartsOnceAndFadesOutWithTheExit)
{
    playerStandingIn({{"final", "x"}});
    // The exit surrounds the player's x = 0, so the screen starts to fade in the same frames in
    // which the music starts.
    zone(-10, 10, 0, 100, {{"exit", "true"}});
    frames(30);
    std::vector<test::PlayedSound> played = playedSounds();
    // Has to hold before `music` is dereferenced below, since the search would otherwise give the
    // end of the list.
    ASSERT_EQ(timesPlayed("assets/final.mp3"), 1);
    const auto music = std::find_if(played.begin(), played.end(),
                                    [](const test::PlayedSound& sound) { return sound.file == "assets/final.mp3"; });
    // The zone reads the fade at the start of a frame, before the player's update adds
    // the frame's time.
    const auto& player = static_cast<const Player&>(*game->find("player"));
    // With a fade time of 0.5 s and frames of 1/60 s the volume is about 255 * (1 - 0.483) = 132.
    // The check against 160 does not use the fade time, so it fails if the fade never started.
    EXPECT_NEAR(music->volume, 255 * (1 - (player.fadeTime - frameTime)), 1) << "faded with the screen";
    EXPECT_LT(music->volume, 160);
}

TEST_F(TriggerZoneTest, TheExitFadesTheScreenToBlackAndEndsTheLevelWithResultOneASecondLater)
{
    playerStandingIn({{"exit", "true"}});
    desktop.setFrequency(600);
    desktop.setCounterStep(10);  // 1/60 s per frame
    Player& player = static_cast<Player&>(*game->find("player"));
    // run() steps the loop itself until the level reports a result; no frames are stepped by hand
    // here.
    EXPECT_EQ(game->run(), 1);
    // Entered in the first frame (the loop's first frames last 1/30 s); the player
    // touches the exit every frame, which does not restart the fade.
    EXPECT_GT(player.age, 1.0f / 30 + 1);
    // Two frames of slack, plus a little for rounding, cover the frame that notices the end of the
    // fade.
    EXPECT_LE(player.age, 1.0f / 30 + 1 + 2 * frameTime + 1e-4f);
    EXPECT_EQ(player.fadeQuad.colour, (Vector4{0, 0, 0, 1}));
    EXPECT_EQ(player.fadeQuad.owner, world->overlay) << "back for the fade out";
}

TEST_F(TriggerZoneTest, TheScreenFadesInFromBlackDuringTheFirstSecond)
{
    Player& player = spawnPlayer({0, 15, 0});
    // Checked before any frame has run: the screen must be black from the moment the player is
    // spawned.
    EXPECT_EQ(player.fadeQuad.owner, world->overlay);
    EXPECT_EQ(player.fadeQuad.colour.w, 1);
    frames(30);
    EXPECT_NEAR(player.fadeQuad.colour.w, 0.5f, frameTime);
    // 30 + 31 = 61 frames, one more than a full second, so rounding cannot leave the fade just
    // short of its end.
    frames(31);
    EXPECT_NEAR(player.fadeQuad.colour.w, 0, 1e-5);
    EXPECT_EQ(player.fadeQuad.owner, nullptr) << "no longer drawn once clear";
}

TEST_F(TriggerZoneTest, EscapeEndsTheLevelWithResultZero)
{
    // The player stands in an exit that would end the level with 1 after a second, so a result of
    // 0 shows that Escape came first.
    playerStandingIn({{"exit", "true"}});
    desktop.queueKeyDown(os::VK_ESCAPE);
    EXPECT_EQ(game->run(), 0);
}

}  // namespace
