// qelgame: the ninja game. Run from the folder that holds "assets/" and "shaders/".
#include "game/Startup.h"
#include "game/options/OptionsDialog.h"
#include "platform/ui/ConsoleWindowGtk.h"

int main()
{
    QEL::ui::installConsoleWindow();
    return QEL::runGame([](const QEL::OptionsHardware& hardware, QEL::GameSettings& settings) {
        return QEL::runOptionsDialog(hardware, settings);
    });
}
