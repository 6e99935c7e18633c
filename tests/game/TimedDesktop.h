// A scripted desktop on a clock: every counter read moves time on by one frame step, and
// input is delivered at the first pump once its time has come, so a loop that pumps,
// draws and reads the counter once per frame sees each key at a known frame. A callback
// observes the loop at the start of every frame.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "platform/os/ScriptedBackend.h"

namespace QEL::test {

class TimedDesktop : public os::ScriptedBackend {
public:
    static constexpr int64_t Frequency = 1000;

    explicit TimedDesktop(double frameSeconds = 0.25)
    {
        setFrequency(Frequency);
        setCounterStep(static_cast<int64_t>(frameSeconds * Frequency));
    }

    // Delivers the key press once `seconds` of counter time have passed.
    void keyAt(double seconds, int virtualKey) { script.push_back({seconds, virtualKey, false}); }
    void quitAt(double seconds) { script.push_back({seconds, 0, true}); }

    // Called at the first pump after every counter read, with the counter's seconds.
    std::function<void(double)> onFrame;

    int64_t counter() override
    {
        lastRead = ScriptedBackend::counter();
        frameObserved = false;
        return lastRead;
    }

    void pumpEvents() override
    {
        const double now = static_cast<double>(lastRead) / Frequency;
        if (!frameObserved && onFrame)
            onFrame(now);
        frameObserved = true;
        while (!script.empty() && script.front().seconds <= now) {
            const Input input = script.front();
            script.pop_front();
            if (input.quit)
                queueMessage({nullptr, os::WM_QUIT, 0, 0});
            else
                queueKeyDown(input.virtualKey);
        }
        ScriptedBackend::pumpEvents();
    }

private:
    struct Input {
        double seconds;
        int virtualKey;
        bool quit;
    };

    std::deque<Input> script;
    int64_t lastRead = 0;
    bool frameObserved = true;
};

}  // namespace QEL::test
