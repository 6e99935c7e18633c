/*
 * Checks the small system services on a scripted backend: held keys, the performance counter, the
 * cursor and debug output. Each test sets or reads the backend's state through scripted and
 * compares it with what the os functions report.
 */
#include "tests/platform/os/ScriptedDesktop.h"

using namespace QEL::os;

namespace {

using System = ScriptedDesktop;

TEST_F(System, AsyncKeyStateSetsTheHighBitWhileHeld)
{
    EXPECT_EQ(getAsyncKeyState(VK_LEFT), 0);
    scripted.holdKey(VK_LEFT);
    EXPECT_NE(getAsyncKeyState(VK_LEFT) & 0x8000, 0);
    EXPECT_EQ(getAsyncKeyState(VK_RIGHT), 0);
    scripted.releaseKey(VK_LEFT);
    EXPECT_EQ(getAsyncKeyState(VK_LEFT), 0);
}

TEST_F(System, CounterAndFrequency)
{
    scripted.setFrequency(1000);
    scripted.setCounter(500);
    // The step is added after a reading, so the first gives 500 and the second 525.
    scripted.setCounterStep(25);
    int64_t frequency = 0, first = 0, second = 0;
    EXPECT_TRUE(queryPerformanceFrequency(frequency));
    EXPECT_EQ(frequency, 1000);
    EXPECT_TRUE(queryPerformanceCounter(first));
    EXPECT_TRUE(queryPerformanceCounter(second));
    EXPECT_EQ(first, 500);
    EXPECT_EQ(second, 525);

    // A frequency of 0 makes both queries fail, and the frequency variable is set to 0.
    scripted.setFrequency(0);
    EXPECT_FALSE(queryPerformanceFrequency(frequency));
    EXPECT_EQ(frequency, 0);
    EXPECT_FALSE(queryPerformanceCounter(first));
}

TEST_F(System, CursorFollowsTheDisplayCounter)
{
    struct Step {
        bool show;
        int counter;
        bool visible;
    };
    // The counter starts at 0 and the cursor shows while it is 0 or more, so two hides need two
    // shows.
    const Step steps[] = {
        {false, -1, false}, {false, -2, false}, {true, -1, false},  {true, 0, true},
        {true, 1, true},    {false, 0, true},   {false, -1, false},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(showCursor(step.show), step.counter);
        EXPECT_EQ(scripted.cursorVisible(), step.visible) << step.counter;
    }
}

TEST_F(System, DebugOutputIsPassedOnUnchanged)
{
    outputDebugString(" - Entered\n");
    outputDebugString("x");
    EXPECT_EQ(scripted.debugText(), " - Entered\nx");
}

}  // namespace
