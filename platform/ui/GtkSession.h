#pragma once
// Starts GTK once per process, on first use by a window of this layer.

// GTK's own name for its widget type, declared so that this header does not pull in GTK.
typedef struct _GtkWidget GtkWidget;  // NOLINT(bugprone-reserved-identifier)

namespace QEL::ui {

// True when GTK is running on a display; false when there is none to open.
bool startGtk();

// Takes the window off the screen and destroys it before returning: it is hidden, GTK's
// events are processed until the display reports it unmapped (or two seconds have
// passed), and the destruction is sent to the display. Without this a window destroyed
// just before GTK's loop stops being run would stay on the screen, since nothing would
// deliver the request.
void closeWindowNow(GtkWidget* window);

}  // namespace QEL::ui
