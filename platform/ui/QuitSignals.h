#pragma once
// Ctrl+C in the terminal (SIGINT) and a desktop's log-out (SIGTERM) while a dialog waits.
// The SDL layer turns both signals into a quit message, which only the game's own loops
// read; a dialog waiting in GTK's loop would never see it.

#include <functional>

#include <signal.h>

namespace QEL::ui {

// While it lives, SIGINT and SIGTERM call `onSignal` from GTK's loop instead of their
// usual handler; on destruction the handlers that were there before are back.
class QuitSignals {
public:
    explicit QuitSignals(std::function<void()> onSignal);
    ~QuitSignals();

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    static constexpr int watched[] = {SIGINT, SIGTERM};

    std::function<void()> onSignal;
    struct sigaction previous[2]{};
    unsigned sources[2]{};
};

}  // namespace QEL::ui
