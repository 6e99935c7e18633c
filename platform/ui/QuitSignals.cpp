#include "platform/ui/QuitSignals.h"

#include <glib-unix.h>

namespace QEL::ui {

QuitSignals::QuitSignals(std::function<void()> onSignal) : onSignal(std::move(onSignal))
{
    for (int i = 0; i < 2; ++i) {
        sigaction(watched[i], nullptr, &previous[i]);
        sources[i] = g_unix_signal_add(
            watched[i],
            +[](gpointer self) -> gboolean {
                static_cast<QuitSignals*>(self)->onSignal();
                return G_SOURCE_CONTINUE;
            },
            this);
    }
}

QuitSignals::~QuitSignals()
{
    for (int i = 0; i < 2; ++i) {
        // Removing the last watch of a signal resets it to the default action, which would
        // kill the process instead of asking it to quit.
        g_source_remove(sources[i]);
        sigaction(watched[i], &previous[i], nullptr);
    }
}

}  // namespace QEL::ui
