/*
 * Shows the options window with the remembered choices and saves the settings once the dialog
 * reports success.
 */
#include "game/options/OptionsDialog.h"

#include "game/options/OptionsFile.h"
#include "platform/ui/Windows.h"

namespace QEL {

bool runOptionsDialog(const OptionsHardware& hardware, GameSettings& settings)
{
    const KeptOptions kept;
    {
        // The inner scope destroys the window before keep writes the file.
        const std::unique_ptr<ui::Dialog> window = ui::openOptionsWindow();
        if (!runOptionsDialog(*window, hardware, settings, kept.remembered())) {
            return false;
        }
    }
    kept.keep(settings);
    return true;
}

}  // namespace QEL
