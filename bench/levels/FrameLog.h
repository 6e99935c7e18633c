// What one level's play cost, frame by frame: wall time, draws and GL state calls between
// two frame marks, the programs linked from the first mark on, and the resident memory.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gpu/opengl/GLStatistics.h"

namespace QEL::bench {

struct LevelFigures {
    size_t frames = 0;
    double medianMilliseconds = 0;
    double p99Milliseconds = 0;
    double drawsPerFrame = 0;
    double stateCallsPerFrame = 0;
    uint64_t programsLinked = 0;
    double residentMegabytes = 0;  // the most seen during the level
};

class FrameLog {
public:
    // Called once at the start of the level loop and then once per frame.
    void mark(const gpu::GLStatistics& now);
    LevelFigures figures() const;

private:
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> last;
    gpu::GLStatistics first{}, latest{};
    std::vector<double> milliseconds;
    double residentMegabytes = 0;
};

// The process's resident set, in megabytes.
double residentMegabytes();

}  // namespace QEL::bench
