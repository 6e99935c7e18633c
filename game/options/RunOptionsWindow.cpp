#include "game/options/OptionsDialog.h"

#include "platform/ui/OptionsDialogWindow.h"

namespace QEL {

bool runOptionsDialog(const OptionsHardware& hardware, GameSettings& settings)
{
    ui::OptionsDialogWindow window;
    return runOptionsDialog(window, hardware, settings);
}

} // namespace QEL
