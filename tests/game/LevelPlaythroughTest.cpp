// Each of the six content levels played through from its start to its gate by a recorded
// input timeline: the real level from assets/, the real level loop at a fixed frame time,
// and keys held and released at set times. At 60 and 30 frames a second the run must end
// at the exit within the level's time budget without the ninja ever being sent back to
// its start, after 45 to 120 s of play, touching a new checkpoint at least every 20 s and
// the gate at most 20 s after the last one. At 15 and 10 frames a second (a loaded machine)
// the ninja must at least never pass through a floor or leave the level.
//
// To work out or mend a timeline, set QEL_PLAYTHROUGH_TRACE=<seconds> and run one level
// (--gtest_filter=*Level3At60fps): the ninja's position and map cell are printed at that
// interval, and the run stops at the first send-back.
#include <string>
#include <tuple>

#include "game/Player.h"
#include "tests/game/ContentLevelPlay.h"
#include "tests/game/Timeline.h"

using namespace QEL;

namespace {

// A level and the frames per second of its play.
using Play = std::tuple<int, int>;

// The content levels, by number.
const auto levels = ::testing::Range(1, 7);

class LevelPlaythroughTest : public test::ContentLevelPlay, public ::testing::WithParamInterface<Play> {
protected:
    void SetUp() override
    {
        ContentLevelPlay::SetUp();
        setFramesPerSecond(std::get<1>(GetParam()));
    }

    // Plays the level by its timeline until the gate or the budget.
    int play()
    {
        const int number = std::get<0>(GetParam());
        timeline = test::readTimeline(test::timelinePath(number));
        startLevel(number, timeline);
        return run();
    }

    test::Timeline timeline;
};

std::string playName(const ::testing::TestParamInfo<Play>& info)
{
    return "Level" + std::to_string(std::get<0>(info.param)) + "At" + std::to_string(std::get<1>(info.param)) + "fps";
}

using SmoothPlay = LevelPlaythroughTest;

TEST_P(SmoothPlay, ReachesTheGateWithinItsBudgetWithoutBeingSentBack)
{
    EXPECT_EQ(play(), 1) << "stopped at (" << player->body.position.x << ", " << player->body.position.y << ") after "
                         << driver->time << " s";
    EXPECT_TRUE(player->exiting);
    EXPECT_EQ(driver->sendBacks, 0);
    EXPECT_EQ(driver->escape, "");
    // A way through that a player takes a minute or two over, not a dash down a corridor.
    EXPECT_GE(driver->time, 45.0) << "seconds of play";
    EXPECT_LE(driver->time, 120.0) << "seconds of play";
    // Checkpoints along the way: a send-back never costs more than about 20 s of play.
    double last = 0;
    for (double moved : driver->startMoves) {
        EXPECT_LE(moved - last, 20.0) << "seconds to the checkpoint reached at " << moved << " s";
        last = moved;
    }
    EXPECT_LE(driver->time - last, 20.0) << "seconds from the last checkpoint to the gate";
}

INSTANTIATE_TEST_SUITE_P(Content, SmoothPlay, ::testing::Combine(levels, ::testing::Values(60, 30)), playName);

using SlowPlay = LevelPlaythroughTest;

TEST_P(SlowPlay, NeverPassesThroughAFloorNorLeavesTheLevel)
{
    play();
    EXPECT_EQ(driver->escape, "");
}

INSTANTIATE_TEST_SUITE_P(Content, SlowPlay, ::testing::Combine(levels, ::testing::Values(15, 10)), playName);

}  // namespace
