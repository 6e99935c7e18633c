// Each of the six content levels played through from its start to its gate by a recorded
// input timeline: the real level from assets/, the real level loop at a fixed frame time,
// and keys held and released at set times. At 60 and 30 frames a second the run must end
// at the exit within the level's time budget without the ninja ever being sent back to
// its start, after 45 to 120 s of play. At 15 and 10 frames a second (a loaded machine)
// the ninja must at least never pass through a floor or leave the level.
//
// To work out or mend a timeline, set QEL_PLAYTHROUGH_TRACE=<seconds> and run one level
// (--gtest_filter=*Level3At60fps): the ninja's position and map cell are printed at that
// interval, and the run stops at the first send-back.
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "game/Player.h"
#include "game/SoundEmitter.h"
#include "game_framework/SceneFile.h"
#include "game_framework/SpawnSceneEntities.h"
#include "graphics/SceneInstance.h"
#include "tests/game/LevelFixture.h"
#include "tests/game/Timeline.h"

using namespace QEL;

namespace {

using test::TimelineDriver;

// A level and the frames per second of its play.
using Play = std::tuple<int, int>;

// The content levels, by number.
const auto levels = ::testing::Range(1, 7);

class LevelPlaythroughTest : public test::LevelFixture, public ::testing::WithParamInterface<Play> {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        assetFolder = "assets/";
        world->setAssetPath(assetFolder);
        game->registerEntity("sound", new Sound);
        constexpr int countsPerSecond = 600;
        desktop.setFrequency(countsPerSecond);
        desktop.setCounterStep(countsPerSecond / std::get<1>(GetParam()));
    }

    void TearDown() override
    {
        level.reset();  // its objects are in the World the fixture takes down
        LevelFixture::TearDown();
    }

    // Starts the level with its timeline driver and plays it until the gate or the budget.
    int play()
    {
        const int number = std::get<0>(GetParam());
        const std::string name = "level_act" + std::to_string(number);
        timeline = test::readTimeline(test::timelinePath(number));
        SceneFile& scene = *world->getScene(name + ".qel3d");
        level.reset(scene.instantiate(*world));
        spawnSceneEntities(scene, *game);
        auto players = entitiesNamed("player");
        if (players.size() != 1) throw std::runtime_error(name + " has " + std::to_string(players.size()) + " players");
        player = static_cast<Player*>(players[0]);
        driver = new TimelineDriver(
            timeline, [this](int key, bool held) { held ? desktop.holdKey(key) : desktop.releaseKey(key); },
            [this] {
                gpuRecorder->clearLog();  // nothing reads them; a long run would only let them grow
                sound.clearCalls();
            });
        game->add(driver);
        return game->run();
    }

    test::Timeline timeline;
    std::unique_ptr<SceneInstance> level;
    Player* player = nullptr;
    TimelineDriver* driver = nullptr;
};

std::string playName(const ::testing::TestParamInfo<Play>& info)
{
    return "Level" + std::to_string(std::get<0>(info.param)) + "At" + std::to_string(std::get<1>(info.param)) + "fps";
}

using SmoothPlay = LevelPlaythroughTest;

TEST_P(SmoothPlay, ReachesTheGateWithinItsBudgetWithoutBeingSentBack)
{
    EXPECT_EQ(play(), 1) << "stopped at (" << player->body.position.x << ", " << player->body.position.y
                         << ") after " << driver->time << " s";
    EXPECT_TRUE(player->exiting);
    EXPECT_EQ(driver->sendBacks, 0);
    EXPECT_EQ(driver->escape, "");
    // A way through that a player takes a minute or two over, not a dash down a corridor.
    EXPECT_GE(driver->time, 45.0) << "seconds of play";
    EXPECT_LE(driver->time, 120.0) << "seconds of play";
}

INSTANTIATE_TEST_SUITE_P(Content, SmoothPlay, ::testing::Combine(levels, ::testing::Values(60, 30)),
                         playName);

using SlowPlay = LevelPlaythroughTest;

TEST_P(SlowPlay, NeverPassesThroughAFloorNorLeavesTheLevel)
{
    play();
    EXPECT_EQ(driver->escape, "");
}

INSTANTIATE_TEST_SUITE_P(Content, SlowPlay, ::testing::Combine(levels, ::testing::Values(15, 10)),
                         playName);

}  // namespace
