/*
 * Starts GTK for the process and takes windows off the display without relying on a main loop run
 * by the caller.
 */
#include "platform/ui/GtkSession.h"

#include <gtk/gtk.h>

namespace QEL::ui {

bool startGtk()
{
    // Runs once; a failed start is remembered too and not tried again.
    static const bool started = [] {
        // The engine formats and parses numbers with the C library; keep its "C" locale.
        gtk_disable_setlocale();
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return started;
}

void closeWindowNow(GtkWidget* window)
{
    // A window that is not mapped gets no unmap event, so there is nothing to wait for.
    bool unmapped = !gtk_widget_get_mapped(window);
    const gulong watch =
        g_signal_connect(window, "unmap-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer flag) -> gboolean {
                             *static_cast<bool*>(flag) = true;
                             return FALSE;
                         }),
                         &unmapped);
    gtk_widget_hide(window);
    const gint64 deadline = g_get_monotonic_time() + gint64{2} * G_USEC_PER_SEC;
    while (!unmapped && g_get_monotonic_time() < deadline) {
        // Polling without blocking keeps the deadline effective when no event arrives.
        if (!g_main_context_iteration(nullptr, FALSE)) {
            g_usleep(1000);
        }
    }
    g_signal_handler_disconnect(window, watch);
    gtk_widget_destroy(window);
    gdk_display_sync(gdk_display_get_default());
}

}  // namespace QEL::ui
