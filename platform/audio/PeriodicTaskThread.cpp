/*
 * Runs the tick on a thread of its own, at once and then one period after each run ends, until the
 * destructor raises the flag and joins.
 */
#include "platform/audio/PeriodicTask.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace QEL::audio {

struct PeriodicTask::State {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

PeriodicTask::PeriodicTask(std::chrono::milliseconds period, std::function<void()> tick)
    : state(std::make_unique<State>())
{
    state->thread = std::thread([period, tick = std::move(tick), &state = *state] {
        std::unique_lock lock(state.mutex);
        while (!state.stopping) {
            lock.unlock();
            // Runs unlocked, so the destructor can raise the flag during a long tick; the wait
            // below tests the flag before sleeping and misses no wake-up.
            tick();
            lock.lock();
            state.wake.wait_for(lock, period, [&state] { return state.stopping; });
        }
    });
}

PeriodicTask::~PeriodicTask()
{
    {
        std::lock_guard lock(state->mutex);
        state->stopping = true;
    }
    state->wake.notify_all();
    state->thread.join();
}

}  // namespace QEL::audio
