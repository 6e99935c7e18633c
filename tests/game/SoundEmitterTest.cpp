// The sound emitter in a small level: what it plays, where and how loud, frame by frame.
#include "game/SoundEmitter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "game/Player.h"
#include "game_framework/Game.h"
#include "tests/game/LevelFixture.h"

namespace QEL::test {
namespace {

using testing::ElementsAre;

class SoundEmitterTest : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        game->registerEntity("sound", new Sound);
    }

    std::vector<std::string> soundCalls(const std::string& prefix) const
    {
        std::vector<std::string> found;
        std::ranges::copy_if(sound.calls(), std::back_inserter(found),
                             [&](const std::string& call) { return call.starts_with(prefix); });
        return found;
    }
};

TEST_F(SoundEmitterTest, PlaysItsLoopingSampleAtItsPlaceAndVolumeFromTheFirstFrame)
{
    spawn("sound", {120, 40, 0}, {{"volume", "0.5"}, {"file", "water.wav"}});
    EXPECT_TRUE(playedSounds().empty());  // properties arrive before the first frame
    frames(1);

    ASSERT_EQ(playedSounds().size(), 1u);
    const PlayedSound played = playedSounds()[0];
    EXPECT_EQ(played.file, "water.wav");
    EXPECT_EQ(played.positions.back(), (Vector3{120, 40, 0}));
    EXPECT_EQ(played.volume, 127);
    EXPECT_THAT(soundCalls("sampleLoad"), ElementsAre("sampleLoad(\"" + assetFolder + "water.wav\", 0x1001)"));
    EXPECT_THAT(soundCalls("sampleSetMode"), ElementsAre("sampleSetMode(1, 0x2)"));
    EXPECT_THAT(soundCalls("sampleSetMinMaxDistance"), ElementsAre("sampleSetMinMaxDistance(1, 500, 2000)"));

    frames(30);
    EXPECT_EQ(playedSounds().size(), 1u);
    EXPECT_EQ(playedSounds()[0].volume, 127);  // no player: nothing to fade with
}

TEST_F(SoundEmitterTest, FadesOutLinearlyWithThePlayersExit)
{
    spawn("sound", {0, 0, 0}, {{"file", "machine.wav"}});
    Player& player = spawnPlayer({0, 0, 0});
    frames(1);
    EXPECT_EQ(playedSounds()[0].volume, 255);

    player.exiting = true;
    player.fadeTime = 0;
    const struct {
        int frames;
        int volume;
    } fade[] = {{16, 191}, {15, 127}, {15, 63}, {15, 0}};
    // The emitter's frame begins before the player's update adds the frame's time, so in
    // frames of 1/60 s it sees 0.25 s of fade after 16 frames, 0.5 s after 31, and so on.
    for (const auto& step : fade) {
        frames(step.frames);
        EXPECT_NEAR(playedSounds()[0].volume, step.volume, 1) << "at " << player.fadeTime << " s";
    }
}

TEST_F(SoundEmitterTest, WithoutAFileStaysSilent)
{
    spawn("sound", {0, 0, 0}, {{"volume", "0.8"}});
    frames(5);
    EXPECT_TRUE(playedSounds().empty());
    EXPECT_TRUE(soundCalls("setVolume").empty());
}

TEST_F(SoundEmitterTest, EmittersOfOneFileShareTheSampleOnTwoChannelsStoppedWithTheLevel)
{
    spawn("sound", {-300, 0, 0}, {{"file", "fire.wav"}});
    spawn("sound", {300, 0, 0}, {{"file", "fire.wav"}});
    frames(1);

    EXPECT_EQ(soundCalls("sampleLoad").size(), 1u);
    const std::vector<PlayedSound> played = playedSounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NE(played[0].channel, played[1].channel);
    EXPECT_EQ(played[0].positions.back().x, -300);
    EXPECT_EQ(played[1].positions.back().x, 300);

    game->clear();
    EXPECT_TRUE(std::ranges::all_of(playedSounds(), &PlayedSound::stopped));
}

}  // namespace
}  // namespace QEL::test
