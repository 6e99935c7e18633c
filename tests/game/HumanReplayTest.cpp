// Each content level played as fifty people would play it: its route (tests/game/routes)
// taken action by action as the ninja gets to each place, every action a random 0-150 ms
// late and every jump held up to 40 ms shorter or longer than meant, one seed per person.
// At least 45 of the 50 must reach the gate without once being sent back: every move the
// level asks for has room for a person's timing.
//
// The loop draws one frame every 6 steps of 1/60 s: the simulation is the same as at 60
// frames a second, and the test spends its time on the play, not on drawing.
//
// To mend a route, QEL_ROUTE_SEED=<n> plays only that person, and QEL_PLAYTHROUGH_TRACE
// prints the play as for a timeline. QEL_ROUTE_TIMELINE=1 with --gtest_filter=*Level<n> prints instead the timeline of one
// play with every action 75 ms late and every jump held as meant: the recorded timeline
// of the level (tests/game/timelines) comes from it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/Player.h"
#include "tests/game/ContentLevelPlay.h"
#include "tests/game/Route.h"
#include "tests/game/Timeline.h"

using namespace QEL;

namespace {

using test::Key;
using test::Reactions;
using test::Route;
using test::RouteFollower;

// The content levels, by number.
const auto levels = ::testing::Range(1, 7);

constexpr int people = 50;
constexpr int mustReachTheGate = 45;

class HumanReplay : public test::ContentLevelPlay, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ContentLevelPlay::SetUp();
        setFramesPerSecond(10);
        route = test::readRoute(test::routePath(GetParam()));
    }

    // One person's play; empty when it reached the gate without a send-back, else what
    // went wrong.
    std::string playAs(unsigned seed, const Reactions& reactions = {})
    {
        timeline = {};
        auto* follower = new RouteFollower(route, timeline, seed, reactions);
        test::TimelineDriver& played = startLevel(GetParam(), timeline, follower);
        played.stopAtSendBack = true;
        const bool atTheGate = run() == 1;
        if (played.sendBacks > 0)
            return "sent back from " + played.sentBackFrom + waiting(*follower);
        if (!played.escape.empty())
            return "got " + played.escape;
        if (!atTheGate)
            return "out of time" + waiting(*follower);
        return "";
    }

    static std::string waiting(const RouteFollower& follower)
    {
        return follower.waitingAtLine() ? " (waiting for line " + std::to_string(follower.waitingAtLine()) + ")" : "";
    }

    Route route;
    test::Timeline timeline;
};

TEST_P(HumanReplay, FortyFiveOfFiftyPeopleReachTheGateWithoutASendBack)
{
    if (std::getenv("QEL_ROUTE_TIMELINE")) {
        const std::string failure = playAs(0, {0.075, 0.075, 0});
        std::printf("%s%s", failure.empty() ? "" : ("# " + failure + "\n").c_str(),
                    test::formatTimeline(timeline).c_str());
        return;
    }
    const char* oneSeed = std::getenv("QEL_ROUTE_SEED");
    const unsigned first = oneSeed ? std::atoi(oneSeed) : 1, last = oneSeed ? first : people;
    int reached = 0;
    std::string failures;
    for (unsigned seed = first; seed <= last; ++seed) {
        const std::string failure = playAs(seed);
        if (failure.empty())
            ++reached;
        else
            failures += "seed " + std::to_string(seed) + ": " + failure + "\n";
    }
    std::printf("level %d: %d of %d reach the gate\n%s", GetParam(), reached, people, failures.c_str());
    EXPECT_GE(reached, mustReachTheGate) << failures;
}

INSTANTIATE_TEST_SUITE_P(Content, HumanReplay, levels, [](const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
});

}  // namespace
