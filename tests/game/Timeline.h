// A level played by a recorded input timeline: the keys held and released at set times of
// game time, read from tests/game/timelines/<level>.txt, and the entity that presses them
// during the level loop and watches what the ninja does meanwhile. Shared by the level
// play-through test and the level benchmark.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "game_framework/Entity.h"

namespace QEL {
class Player;
}

namespace QEL::test {

enum class Key { Left, Right, Jump };

// A key held from one time to another, in seconds from the level's first frame.
struct Hold {
    Key key;
    double from, to;
};

// A line "budget <seconds>" and lines "<left|right|jump> <from> <to>"; '#' starts a comment.
struct Timeline {
    double budget = 0;
    std::vector<Hold> holds;

    bool held(Key key, double time) const;
};

// Throws std::runtime_error naming the file and line it cannot read.
Timeline readTimeline(const std::string& path);
// The timeline's lines as readTimeline reads them; a hold without an end lasts the budget.
std::string formatTimeline(const Timeline& timeline);
// "tests/game/timelines/level_act<number>.txt".
std::string timelinePath(int level);

// Lives in the level's entity list (anywhere: it has no body) so that the keys change at
// the start of every step, before the player reads them. Watches for the player being
// sent back, for the ninja getting inside a solid box or out of the level, and ends the
// loop once the budget is spent or the ninja escaped. With QEL_PLAYTHROUGH_TRACE=<seconds>
// it prints where the ninja is, and what is near, at that interval, and stops at the first
// send-back.
class TimelineDriver : public Entity {
public:
    using KeySetter = std::function<void(int virtualKey, bool held)>;

    // `eachStep` runs at the start of every step (tests drop logs nobody reads there).
    TimelineDriver(const Timeline& play, KeySetter setKey, std::function<void()> eachStep = {});

    Entity* create() override { return nullptr; }
    std::string getName() override { return "TimelineDriver"; }
    void beginFrame() override;
    void update(float dt) override { time += dt; }

    double time = 0;
    int sendBacks = 0;
    bool stopAtSendBack = false;     // end the loop at the first send-back
    std::string sentBackFrom;        // where and when the ninja was first sent back
    std::vector<double> startMoves;  // when a checkpoint moved the ninja's start point
    std::string escape;              // where and how the ninja first got through a floor or out of the level

private:
    void pressKeys();
    void sentBack();
    void watchFloors(const Vector3& from, const Vector3& to);
    std::string describe(const Vector3& at) const;
    void trace(const Player& player, const Vector3& position);

    const Timeline& play;
    KeySetter setKey;
    std::function<void()> eachStep;
    bool started = false;
    Vector3 lastPosition;
    Vector3 lastStart;
    double traceInterval = 0;
    double nextTrace = 0;
};

}  // namespace QEL::test
