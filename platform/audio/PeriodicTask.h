// Calls a function every period, away from the caller, until the task is destroyed: the
// sound layer's own thread on the desktop, a timer of the page in the browser (built
// without threads; the timer runs whenever the game's loop yields to the browser).
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace QEL::audio {

class PeriodicTask {
public:
    PeriodicTask(std::chrono::milliseconds period, std::function<void()> tick);
    // Returns once the function has run for the last time.
    ~PeriodicTask();
    PeriodicTask(const PeriodicTask&) = delete;
    PeriodicTask& operator=(const PeriodicTask&) = delete;

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace QEL::audio
