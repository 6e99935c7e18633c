#pragma once
// The game's command-line options: --windowed and --help.

#include <string>

namespace QEL {

struct CommandLine {
    bool windowed = false;  // start in a window instead of full screen
    bool help = false;      // print the usage and start nothing
    std::string unknown;    // the first argument that is no option of the game
};

CommandLine readCommandLine(int argc, const char* const* argv);

// What --help prints.
extern const char* const usageText;

}  // namespace QEL
