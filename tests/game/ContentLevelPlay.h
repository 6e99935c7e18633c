// A content level from assets/ played through the real level loop by a TimelineDriver, at
// a fixed frame rate of the scripted counter. Whatever the rate, the simulation runs in
// steps of 1/60 s or less; a lower rate only draws fewer frames. Shared by the level
// play-through and the human-like replay.
#pragma once

#include <memory>

#include "tests/game/LevelFixture.h"
#include "tests/game/Timeline.h"

namespace QEL {
class SceneInstance;
}

namespace QEL::test {

class ContentLevelPlay : public LevelFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void setFramesPerSecond(int framesPerSecond);
    // Instances level_act<number> with its entities and the driver of the timeline; `first`
    // (when given) goes in before the driver, so that it runs first in every step. The
    // level that was played before is taken down first. Throws std::runtime_error when the
    // level has not exactly one player.
    TimelineDriver& startLevel(int number, const Timeline& timeline, Entity* first = nullptr);
    // The level loop until the gate, the budget, Escape or the driver stops it.
    int run();
    void endLevel();

    std::unique_ptr<SceneInstance> level;
    Player* player = nullptr;
    TimelineDriver* driver = nullptr;
};

}  // namespace QEL::test
