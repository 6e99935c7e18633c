// Frame times from the high-resolution counter, shared by every loop that runs frames
// (the Game's level loop and the title menu's), so no frame is measured twice.
#pragma once

#include <cstdint>
#include <optional>

namespace QEL {

// 1/30 s: the time step of the first frames of a level, and of every frame when there
// is no counter.
constexpr float warmupStep = 1.0f / 30.0f;

// The counter value of the previous frame of either loop. Empty until the first frame
// of whichever loop runs first.
extern std::optional<int64_t> lastFrameCounter;

// Reads the counter and returns the seconds since the previous frame (since
// startCounter for the very first frame), then remembers the reading. With a frequency
// of 0 there is nothing to divide by: the frame counts as warmupStep.
float measureFrameTime(int64_t startCounter, int64_t counterFrequency);

}  // namespace QEL
