#include "game/CommandLine.h"

namespace QEL {

const char* const usageText =
    "Usage: qelgame [--windowed] [--help]\n"
    "The ninja game: the Options dialog, then the title menu and six levels.\n"
    "\n"
    "  --windowed  start in a window of the chosen size instead of full screen\n"
    "              (Alt+Enter or F11 switch at any time)\n"
    "  --help      print this text and exit\n"
    "\n"
    "The dialog's choices are kept in $XDG_CONFIG_HOME/qelgame/options.ini\n"
    "(~/.config/qelgame/options.ini when XDG_CONFIG_HOME is not set).\n";

CommandLine readCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--windowed") {
            line.windowed = true;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (line.unknown.empty()) {
            line.unknown = argument;
        }
    }
    return line;
}

}  // namespace QEL
