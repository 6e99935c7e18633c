// qelgame: the ninja game. Finds its "assets/" and "shaders/" from its own place, so it
// starts from any folder.
#include "game/DataFolder.h"
#include "game/Startup.h"
#include "game/options/OptionsDialog.h"
#include "platform/ui/ConsoleWindowGtk.h"

int main()
{
    QEL::ui::installConsoleWindow();
    return QEL::runGame(
        [](const QEL::OptionsHardware& hardware, QEL::GameSettings& settings) {
            return QEL::runOptionsDialog(hardware, settings);
        },
        QEL::enterDataFolder);
}
