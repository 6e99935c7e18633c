// The level loop on the scripted os backend: what ends it, what it returns and the
// time step of each frame.
#include <gtest/gtest.h>

#include "game_framework/Game.h"
#include "tests/game_framework/ProbeEntity.h"
#include "tests/platform/os/ScriptedDesktop.h"

using namespace QEL;

namespace {

class RunLoop : public ScriptedDesktop {
protected:
    void SetUp() override
    {
        ScriptedDesktop::SetUp();
        probe = new ProbeEntity("probe", log);
        game.add(probe);
    }
    // The probe ends the level with `result` in its update number `update` (counting the
    // sub-steps of a frame each).
    void quitAtUpdate(size_t update, int32_t result)
    {
        probe->onUpdate = [this, update, result](ProbeEntity& self) {
            if (self.steps.size() != update)
                return;
            game.quit = true;
            game.result = result;
        };
    }

    EventLog log;
    Game game;
    ProbeEntity* probe = nullptr;
};

// A quit message is for the whole program: it is queued again behind the rest, for the
// loops around the level's.
TEST_F(RunLoop, EscapeOrQuitEndsTheLevelAtOnceAndLeavesTheRestQueued)
{
    const os::Message enders[] = {{nullptr, os::WM_KEYDOWN, os::VK_ESCAPE, 1}, {nullptr, os::WM_QUIT, 0, 0}};
    for (const os::Message& ender : enders) {
        probe->steps.clear();
        probe->onUpdate = [&](ProbeEntity& self) {
            if (self.steps.size() == 2) {
                scripted.queueMessage(ender);
                scripted.queueKeyDown('Q');
            }
            if (self.steps.size() == 4) {  // ends a loop that missed the message
                game.quit = true;
                game.result = 9;
            }
        };
        EXPECT_EQ(game.run(), 0);
        EXPECT_EQ(probe->steps.size(), 2u) << "no frame after the message";
        os::Message left;
        ASSERT_TRUE(os::peekMessage(left, os::PM_REMOVE));
        EXPECT_EQ(left.message, os::WM_KEYDOWN);
        EXPECT_EQ(left.wParam, os::WPARAM('Q'));
        if (ender.message == os::WM_QUIT) {
            ASSERT_TRUE(os::peekMessage(left, os::PM_REMOVE));
            EXPECT_EQ(left.message, os::WM_QUIT);
        }
        EXPECT_FALSE(os::peekMessage(left, os::PM_REMOVE));
    }
}

TEST_F(RunLoop, OtherMessagesAreDispatchedAndTheLoopGoesOn)
{
    std::vector<uint32_t> received;
    os::registerClass({"level", [&](os::HWND, uint32_t code, os::WPARAM, os::LPARAM) {
                           received.push_back(code);
                           return os::LRESULT(0);
                       }});
    os::HWND window = os::createWindow({.className = "level"});
    scripted.queueMessage({window, os::WM_KEYDOWN, os::VK_RETURN, 1});
    scripted.queueMessage({window, os::WM_KEYUP, os::VK_ESCAPE, 1 | os::KEY_PREVIOUSLY_DOWN | os::KEY_RELEASED});
    quitAtUpdate(3, 5);
    EXPECT_EQ(game.run(), 5);
    EXPECT_EQ(probe->steps.size(), 3u);
    EXPECT_EQ(received, (std::vector<uint32_t>{os::WM_KEYDOWN, os::WM_KEYUP, os::WM_CHAR}))
        << "translated and dispatched";
}

TEST_F(RunLoop, QuitEndsAfterTheFrameAndEveryRunStartsAfresh)
{
    quitAtUpdate(2, 1);
    EXPECT_EQ(game.run(), 1);
    EXPECT_EQ(probe->steps.size(), 2u);
    EXPECT_TRUE(game.quit);

    probe->steps.clear();
    EXPECT_EQ(game.run(), 1) << "run clears quit, never result";
    EXPECT_EQ(probe->steps.size(), 2u);
}

TEST_F(RunLoop, WarmsUpForThreeFramesThenClampsLongFrames)
{
    struct Case {
        int64_t frequency, countsPerFrame;
        float laterStep;
        int laterSubSteps;
    };
    const Case cases[] = {
        {1000, 250, 0.1f, 6},  // 0.25 s is cut to 0.1
        {1000, 100, 0.1f, 6},  // exactly 0.1 is kept
        {1000, 50, 0.05f, 3},           {1000, 10, 0.01f, 1},
        {60, 1, 1.0f / 60.0f, 1},        // a measured 1/60 s is one step
        {1000000, 16667, 0.016667f, 1},  // and so is a measurement a hair above it
        {1000, 1000000, 0.1f, 6},        // a long stall
        {0, 50, warmupStep, 2},          // no counter: nothing to measure with, 1/30 s a frame
    };
    for (const Case& c : cases) {
        scripted.setFrequency(c.frequency);
        scripted.setCounterStep(c.countsPerFrame);
        // Later frames are simulated in equal sub-steps of at most 1/60 s.
        std::vector<float> expected(3, 0.033333335f);
        expected.insert(expected.end(), 2 * c.laterSubSteps, c.laterStep / static_cast<float>(c.laterSubSteps));
        probe->steps.clear();
        quitAtUpdate(expected.size(), 1);
        game.run();
        ASSERT_EQ(probe->steps.size(), expected.size()) << c.frequency << " Hz, " << c.countsPerFrame;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_FLOAT_EQ(probe->steps[i], expected[i])
                << c.frequency << " Hz, " << c.countsPerFrame << " counts per frame, sub-step " << i;
    }
}

TEST_F(RunLoop, FrameTimeIsMeasuredFromTheLoopThatRanLast)
{
    scripted.setFrequency(1000);
    scripted.setCounter(5000);
    lastFrameCounter.reset();
    EXPECT_FLOAT_EQ(measureFrameTime(4000, 1000), 1.0f) << "the first frame ever counts from the start counter";
    EXPECT_EQ(lastFrameCounter, 5000);
    scripted.setCounter(5250);
    EXPECT_FLOAT_EQ(measureFrameTime(0, 1000), 0.25f) << "later frames count from the previous frame";
    EXPECT_EQ(lastFrameCounter, 5250);

    scripted.setCounter(9000);
    scripted.setCounterStep(10);
    quitAtUpdate(1, 1);
    game.run();
    EXPECT_EQ(lastFrameCounter, 9010) << "run read the start counter, then one frame";
}

}  // namespace
