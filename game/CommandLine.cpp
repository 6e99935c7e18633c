/*
 * Turns the argument array into a CommandLine and holds the help text. Arguments are read left to
 * right, and a fault is recorded instead of thrown, so reading goes on and a later --help is still
 * noticed. The caller has to look at the error field before acting on the rest.
 */
#include "game/CommandLine.h"

namespace QEL {

const char* const usageText = "Usage: qelgame [--windowed] [--shader-model 2|3] [--help]\n"
                              "The ninja game: the Options dialog, then the title menu and six levels.\n"
                              "\n"
                              "  --windowed        start in a window of the chosen size instead of full screen\n"
                              "                    (Alt+Enter or F11 switch at any time)\n"
                              "  --shader-model N  the shader model the graphics device reports: 3 (the default)\n"
                              "                    or 2, which draws the frame of an older device (one pass per\n"
                              "                    light, the glow blurred over the whole screen)\n"
                              "  --help            print this text and exit\n"
                              "\n"
                              "The dialog's choices are kept in $XDG_CONFIG_HOME/qelgame/options.ini\n"
                              "(~/.config/qelgame/options.ini when XDG_CONFIG_HOME is not set).\n";

namespace {

// The value after --shader-model; false for anything but 2 or 3.
bool readShaderModel(const char* value, gpu::ShaderModel& model)
{
    // Building a std::string from a null pointer is undefined, so a missing value becomes an empty
    // text, which the next check rejects. On failure the model is not touched and keeps its
    // earlier value.
    const std::string text = value != nullptr ? value : "";
    if (text != "2" && text != "3")
        return false;
    model = text == "2" ? gpu::ShaderModel::Two : gpu::ShaderModel::Three;
    return true;
}

void noteError(CommandLine& line, const std::string& error)
{
    // Keeps the first fault; later ones are dropped.
    if (line.error.empty())
        line.error = error;
}

}  // namespace

CommandLine readCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    // Starts at 1 because argv[0] conventionally holds the program's name.
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--windowed") {
            line.windowed = true;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--shader-model") {
            // The next argument is consumed whatever it is: in "--shader-model --windowed" the
            // second word is taken as the value, which reports an error and leaves windowed false.
            const char* value = index + 1 < argc ? argv[++index] : nullptr;
            if (!readShaderModel(value, line.shaderModel))
                noteError(line, "--shader-model takes 2 or 3");
        } else {
            noteError(line, "unknown option " + argument);
        }
    }
    return line;
}

}  // namespace QEL
