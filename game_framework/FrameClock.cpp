/*
 * Measures frame times as the difference between successive counter readings, with the last
 * reading kept in one global.
 */
#include "game_framework/FrameClock.h"

#include "platform/os/Os.h"

namespace QEL {

std::optional<int64_t> lastFrameCounter;

float measureFrameTime(int64_t startCounter, int64_t counterFrequency)
{
    if (!lastFrameCounter)
        lastFrameCounter = startCounter;
    int64_t now = 0;
    os::queryPerformanceCounter(now);
    const int64_t elapsed = now - *lastFrameCounter;
    lastFrameCounter = now;
    if (counterFrequency == 0)
        return warmupStep;
    // Divided as doubles to keep precision: 500000 ticks at 10000000 per second give 0.05 s.
    return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(counterFrequency));
}

}  // namespace QEL
