#include "platform/audio/PeriodicTask.h"

#include <emscripten/eventloop.h>

namespace QEL::audio {

struct PeriodicTask::State {
    std::function<void()> tick;
    long interval = 0;
};

namespace {

void runTick(void* state)
{
    static_cast<std::function<void()>*>(state)->operator()();
}

}  // namespace

PeriodicTask::PeriodicTask(std::chrono::milliseconds period, std::function<void()> tick)
    : state(std::make_unique<State>())
{
    state->tick = std::move(tick);
    state->interval = emscripten_set_interval(runTick, static_cast<double>(period.count()), &state->tick);
}

// Timers of the page run only between the game's frames, never during this call.
PeriodicTask::~PeriodicTask()
{
    emscripten_clear_interval(state->interval);
}

}  // namespace QEL::audio
