#include "game/options/OptionsDialog.h"

#include "game/options/OptionsFile.h"
#include "platform/ui/OptionsDialogWindow.h"

namespace QEL {

bool runOptionsDialog(const OptionsHardware& hardware, GameSettings& settings)
{
    const std::filesystem::path file = optionsFilePath();
    const std::optional<GameSettings> remembered = loadOptions(file);
    {
        ui::OptionsDialogWindow window;
        if (!runOptionsDialog(window, hardware, settings, remembered ? &*remembered : nullptr)) {
            return false;
        }
    }
    saveOptions(file, settings);
    return true;
}

} // namespace QEL
