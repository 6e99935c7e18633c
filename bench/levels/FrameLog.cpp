/*
 * Turns a series of marks into the figures of one level. The first mark only sets the baseline for
 * time and counters; each later one adds the interval since its predecessor, so n marks give n - 1
 * frames. Draws and state calls are kept as first and latest reading, and their difference is
 * averaged over the frames once the figures are asked for.
 */
#include "bench/levels/FrameLog.h"

#include "bench/ResidentMemory.h"

#include <algorithm>
#include <cmath>

namespace QEL::bench {

namespace {

// The value below which the given share of the sorted values lie (nearest rank).
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Ranks count from 1: of 9 values, a share of 0.5 gives ceil(4.5) = 5, index 4, and 0.99 gives
    // 9, the largest.
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

}  // namespace

double residentMegabytes()
{
    return static_cast<double>(residentKilobytes()) / 1024.0;
}

void FrameLog::mark(const gpu::GLStatistics& now)
{
    const Clock::time_point time = Clock::now();
    if (last)
        milliseconds.push_back(std::chrono::duration<double, std::milli>(time - *last).count());
    else
        first = now;
    last = time;
    latest = now;
    residentMegabytes = std::max(residentMegabytes, bench::residentMegabytes());
}

LevelFigures FrameLog::figures() const
{
    LevelFigures figures;
    figures.frames = milliseconds.size();
    figures.medianMilliseconds = percentile(milliseconds, 0.5);
    figures.p99Milliseconds = percentile(milliseconds, 0.99);
    const double frames = std::max<double>(1, static_cast<double>(figures.frames));
    figures.drawsPerFrame = static_cast<double>(latest.draws - first.draws) / frames;
    figures.stateCallsPerFrame = static_cast<double>(latest.stateCalls - first.stateCalls) / frames;
    figures.programsLinked = latest.programsLinked - first.programsLinked;
    figures.residentMegabytes = residentMegabytes;
    return figures;
}

}  // namespace QEL::bench
