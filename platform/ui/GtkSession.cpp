#include "platform/ui/GtkSession.h"

#include <gtk/gtk.h>

namespace QEL::ui {

bool startGtk()
{
    static const bool started = [] {
        // The engine formats and parses numbers with the C library; keep its "C" locale.
        gtk_disable_setlocale();
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return started;
}

} // namespace QEL::ui
