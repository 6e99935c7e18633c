// The World's drawing within the Game's frames: once a frame, after the simulation of
// every sub-step and its removals, however many sub-steps the frame takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "game_framework/Game.h"
#include "game_framework/WorldView.h"
#include "tests/game_framework/ProbeEntity.h"
#include "tests/platform/os/ScriptedDesktop.h"

using namespace QEL;

namespace {

// A World that only notes in the log when it is asked for a frame.
class NotedWorld : public WorldView {
public:
    explicit NotedWorld(EventLog& log) : log(log) {}
    void renderFrame() override { log.push_back("draw"); }
    OverlayLayer& overlayLayer() override { throw std::logic_error("no overlay in this test"); }

private:
    EventLog& log;
};

class DrawnFrame : public ScriptedDesktop {
protected:
    void SetUp() override
    {
        ScriptedDesktop::SetUp();
        game.view = &world;
    }

    ProbeEntity& spawn(const std::string& name)
    {
        auto* entity = new ProbeEntity(name, log);
        game.add(entity);
        return *entity;
    }
    long count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }

    EventLog log;
    NotedWorld world{log};
    Game game;
};

TEST_F(DrawnFrame, IsDrawnOnceAfterTheRemovalsOfTheLastSubStep)
{
    const struct {
        float frame;
        size_t subSteps;
    } cases[] = {{1.0f / 60.0f, 1}, {0.05f, 3}, {0.1f, 6}, {0.25f, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        game.clear();
        ProbeEntity& leaving = spawn("leaving");
        leaving.onUpdate = [&c](ProbeEntity& self) {
            if (self.steps.size() == c.subSteps)
                self.requestRemoval();
        };
        log.clear();
        game.step(c.frame);
        EXPECT_EQ(count("leaving:update"), static_cast<long>(c.subSteps));
        EXPECT_EQ(count("draw"), 1);
        EXPECT_EQ(EventLog(log.end() - std::min<size_t>(log.size(), 3), log.end()),
                  (EventLog{"leaving:remove", "leaving:destroy", "draw"}));
    }
}

// After three warm-up frames of one step each, frames of 0.1 s take six sub-steps; the
// fourth frame ends at its first.
TEST_F(DrawnFrame, AQuitInTheFirstSubStepSkipsTheRestAndTheFrameIsStillDrawnOnce)
{
    scripted.setFrequency(1000);
    scripted.setCounterStep(100);
    ProbeEntity& quitter = spawn("quitter");
    quitter.onUpdate = [this](ProbeEntity& self) {
        if (self.steps.size() < 4)
            return;
        game.quit = true;
        game.result = 1;
    };
    EXPECT_EQ(game.run(), 1);
    EXPECT_EQ(quitter.steps.size(), 4u);
    EXPECT_EQ(count("draw"), 4) << "one drawing a frame";
    EXPECT_EQ(log.back(), "draw");
}

}  // namespace
