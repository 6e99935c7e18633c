// A level played as a person plays it: a route of actions, each taken when the ninja gets
// to a place (its position, and whether it stands on something), read from
// tests/game/routes/<level>.txt. The person is a little late for each action (a random
// reaction of up to 150 ms) and holds each jump a little shorter or longer than meant
// (up to 40 ms either way), drawn from a seeded generator so that a failing play can be
// played again.
//
// The follower turns the route into key holds of a Timeline as the ninja gets to each
// place, so a TimelineDriver presses the keys and watches the play as for a recorded one.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "game_framework/Entity.h"
#include "tests/game/Timeline.h"

namespace QEL::test {

// One test of where the ninja is: "x >= 400", "y <= 96", "standing" or "airborne".
struct PlaceTest {
    enum class Kind { XAtLeast, XAtMost, YAtLeast, YAtMost, Standing, Airborne };
    Kind kind = Kind::Standing;
    float value = 0;
};

// "right" and "left" hold that key from then on (and release the other), "stop" releases
// both, "jump <seconds>" holds the jump key that long.
struct RouteAction {
    enum class Kind { Right, Left, Stop, Jump };
    Kind kind = Kind::Stop;
    double hold = 0;
};

// "when <test> [and <test>]...: <action>".
struct RouteStep {
    std::vector<PlaceTest> when;
    RouteAction action;
    int line = 0;  // in the route's file, to name a step
};

// A line "budget <seconds>" and the steps, taken in order; '#' starts a comment.
struct Route {
    double budget = 0;
    std::vector<RouteStep> steps;
};

// Throws std::runtime_error naming the file and line it cannot read.
Route readRoute(const std::string& path);
Route parseRoute(const std::string& text, const std::string& name);
// "tests/game/routes/level_act<number>.txt".
std::string routePath(int level);

// How late and how unevenly the person acts.
struct Reactions {
    double fastest = 0, slowest = 0.150;  // each action comes this late, evenly spread
    double jumpSpread = 0.040;            // each jump is held its time plus or minus up to this
};

// Lives in the level's entity list before the TimelineDriver that plays `timeline`, so
// that an action due at once reaches the keys in the same step; both count the level's
// time alike. Fills `timeline` with the holds of the route's actions as their places are
// reached.
class RouteFollower : public Entity {
public:
    RouteFollower(const Route& route, Timeline& timeline, unsigned seed, const Reactions& reactions = {});

    Entity* create() override { return nullptr; }
    std::string getName() override { return "RouteFollower"; }
    void beginFrame() override;
    void update(float dt) override { clock += dt; }

    // The route's line of the step the person waits for; 0 once every step is taken.
    int waitingAtLine() const;

private:
    bool reached(const RouteStep& step) const;
    void take(const RouteAction& action, double at);
    void hold(Key key, double from, double to);
    void release(Key key, double at);

    const Route& route;
    Timeline& timeline;
    double clock = 0;
    std::mt19937 random;
    std::uniform_real_distribution<double> reaction;
    std::uniform_real_distribution<double> jumpSpread;
    size_t next = 0;
    double busyUntil = 0;  // the last action is taken then; the next is looked for after it
};

}  // namespace QEL::test
