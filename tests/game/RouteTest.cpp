// Routes of the human-like replay: how they are read, and how a follower turns one into
// key holds as the ninja reaches each place, late by a person's reaction.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/Player.h"
#include "tests/game/LevelFixture.h"
#include "tests/game/Route.h"
#include "tests/game/Timeline.h"

using namespace QEL;
using namespace QEL::test;

namespace {

TEST(RouteReading, ReadsEachStepsTestsAndAction)
{
    const Route route = parseRoute("budget 60\n"
                                   "# the first stone\n"
                                   "when standing: right\n"
                                   "when x >= 400 and y <= 96.5 and airborne: jump 0.2  # over it\n"
                                   "when x <= -10: stop\n",
                                   "r");
    EXPECT_EQ(route.budget, 60);
    ASSERT_EQ(route.steps.size(), 3u);
    const RouteStep& jump = route.steps[1];
    EXPECT_EQ(jump.line, 4);
    ASSERT_EQ(jump.when.size(), 3u);
    EXPECT_EQ(jump.when[0].kind, PlaceTest::Kind::XAtLeast);
    EXPECT_EQ(jump.when[0].value, 400);
    EXPECT_EQ(jump.when[1].kind, PlaceTest::Kind::YAtMost);
    EXPECT_EQ(jump.when[1].value, 96.5);
    EXPECT_EQ(jump.when[2].kind, PlaceTest::Kind::Airborne);
    EXPECT_EQ(jump.action.kind, RouteAction::Kind::Jump);
    EXPECT_EQ(jump.action.hold, 0.2);
    EXPECT_EQ(route.steps[0].action.kind, RouteAction::Kind::Right);
    EXPECT_EQ(route.steps[2].when[0].value, -10);
    EXPECT_EQ(route.steps[2].action.kind, RouteAction::Kind::Stop);
}

TEST(RouteReading, NamesTheLineItCannotRead)
{
    const char* const wrong[] = {
        "when x > 4: right",
        "when standing right",
        "when standing: jump",
        "when standing: jump -1",
        "when z >= 4: left",
        "when standing: fly",
        "when standing and: stop",
        "when : right",
        "if standing: right",
        "when standing: right now",
        "budget",
        "when x >= 4 5: left",
    };
    for (const char* line : wrong) {
        SCOPED_TRACE(line);
        try {
            parseRoute(std::string("budget 9\n\n") + line + "\n", "r");
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("r:3:"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(parseRoute("when standing: right\n", "r"), std::runtime_error);  // no budget
}

class RouteFollowing : public LevelFixture {};

// On flat ground, run right and jump from x = 200: over twenty seeds each jump starts
// 0-150 ms after the ninja got there and lasts 100 ms give or take 40, and both spread
// over most of their range.
TEST_F(RouteFollowing, ActsAReactionAfterThePlaceIsReachedAndHoldsEachJumpItsTimeGiveOrTake)
{
    const Route route = parseRoute("budget 9\nwhen standing: right\nwhen x >= 200 and standing: jump 0.1\n", "r");
    double soonest = 1, latest = 0, shortest = 1, longest = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        game->clear();
        ground(-100, 1000, 0);
        zone(-100, 1000, 200, 220);  // a roof, so that the driver sees the ninja inside the level
        Player& player = spawnPlayer({0, 15, 0});
        Timeline timeline;
        game->add(new RouteFollower(route, timeline, seed));
        auto* driver = new TimelineDriver(
            timeline, [this](int key, bool held) { held ? desktop.holdKey(key) : desktop.releaseKey(key); });
        game->add(driver);
        double reachedAt = -1;
        for (int frame = 0; frame < 180; ++frame) {
            frames(1);
            if (reachedAt < 0 && player.body.position.x >= 200 && player.onGround)
                reachedAt = driver->time;
        }
        const auto jump = std::find_if(timeline.holds.begin(), timeline.holds.end(),
                                       [](const Hold& hold) { return hold.key == Key::Jump; });
        ASSERT_NE(jump, timeline.holds.end()) << "seed " << seed;
        ASSERT_GE(reachedAt, 0);
        soonest = std::min(soonest, jump->from - reachedAt);
        latest = std::max(latest, jump->from - reachedAt);
        shortest = std::min(shortest, jump->to - jump->from);
        longest = std::max(longest, jump->to - jump->from);
    }
    EXPECT_GE(soonest, 0);
    EXPECT_LE(latest, 0.150);
    EXPECT_GT(latest - soonest, 0.1);
    EXPECT_GE(shortest, 0.06);
    EXPECT_LE(longest, 0.14);
    EXPECT_GT(longest - shortest, 0.05);
}

}  // namespace
