#include "game/options/OptionsDialog.h"

#include "game/options/OptionsFile.h"
#include "platform/ui/OptionsDialogWindow.h"

namespace QEL {

bool runOptionsDialog(const OptionsHardware& hardware, GameSettings& settings)
{
    const KeptOptions kept;
    {
        ui::OptionsDialogWindow window;
        if (!runOptionsDialog(window, hardware, settings, kept.remembered())) {
            return false;
        }
    }
    kept.keep(settings);
    return true;
}

}  // namespace QEL
