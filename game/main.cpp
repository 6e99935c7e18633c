// qelgame: the ninja game. Finds its "assets/" and "shaders/" from its own place, so it
// starts from any folder.
#include "game/CommandLine.h"
#include "game/DataFolder.h"
#include "game/Startup.h"
#include "game/options/OptionsDialog.h"
#include "platform/ui/Windows.h"

#include <cstdio>

namespace {

// The browser's game starts in the folder its page packed the data into, and has no
// executable file of its own to look beside.
QEL::DataFolderEntry dataFolderEntry()
{
#ifdef __EMSCRIPTEN__
    return {};
#else
    return QEL::enterDataFolder;
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    const QEL::CommandLine line = QEL::readCommandLine(argc, argv);
    if (line.help) {
        std::fputs(QEL::usageText, stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "qelgame: %s\n%s", line.error.c_str(), QEL::usageText);
        return 2;
    }
    QEL::ui::installConsoleWindow();
    return QEL::runGame([](const QEL::OptionsHardware& hardware,
                           QEL::GameSettings& settings) { return QEL::runOptionsDialog(hardware, settings); },
                        dataFolderEntry(), line);
}
