#pragma once
// The windows this build draws its dialogs with: GTK on the desktop, the page's own
// elements in the browser. The game asks for them here without knowing which.

#include "platform/ui/Dialog.h"

#include <memory>

namespace QEL::ui {

// Makes every console of the process open its window. Where none can be opened consoles
// stay without a window, and reports go to standard error instead.
void installConsoleWindow();

// The options dialog, not yet shown; throws Exception when there is nowhere to show it.
std::unique_ptr<Dialog> openOptionsWindow();

}  // namespace QEL::ui
