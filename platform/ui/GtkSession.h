#pragma once
// Starts GTK once per process, on first use by a window of this layer.

namespace QEL::ui {

// True when GTK is running on a display; false when there is none to open.
bool startGtk();

} // namespace QEL::ui
