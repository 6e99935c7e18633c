/*
 * Runs argument lists through readCommandLine and compares every field of the result, including
 * the error text, which is empty when the arguments are good. The usage text is then searched for
 * the options, so that it keeps up with them.
 */
#include "game/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QEL {
namespace {

CommandLine read(std::vector<const char*> arguments)
{
    // The program's name takes the first place, as in main, and must not be reported as an unknown
    // option. The list is a copy, so the table of cases stays unchanged.
    arguments.insert(arguments.begin(), "qelgame");
    return readCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, ReadsTheGamesOptionsAndNamesTheFirstFault)
{
    using gpu::ShaderModel;
    const struct {
        std::vector<const char*> arguments;
        bool windowed, help;
        ShaderModel shaderModel;
        const char* error;
    } cases[] = {
        {{}, false, false, ShaderModel::Three, ""},
        {{"--windowed"}, true, false, ShaderModel::Three, ""},
        {{"--help"}, false, true, ShaderModel::Three, ""},
        {{"-h", "--windowed"}, true, true, ShaderModel::Three, ""},
        {{"--shader-model", "2", "--windowed"}, true, false, ShaderModel::Two, ""},
        {{"--shader-model", "2", "--shader-model", "3"}, false, false, ShaderModel::Three, ""},
        {{"--fullscreen", "--windowed", "x"}, true, false, ShaderModel::Three, "unknown option --fullscreen"},
        {{"--shader-model", "1", "--fullscreen"}, false, false, ShaderModel::Three, "--shader-model takes 2 or 3"},
        {{"--shader-model", "--windowed"}, false, false, ShaderModel::Three, "--shader-model takes 2 or 3"},
        {{"--shader-model"}, false, false, ShaderModel::Three, "--shader-model takes 2 or 3"},
    };
    for (const auto& c : cases) {
        // A repeated option takes its last value, and reading goes on after an unknown one:
        // --windowed still counts after --fullscreen, while the later "x" does not replace the
        // first error.
        const CommandLine line = read(c.arguments);
        EXPECT_EQ(line.windowed, c.windowed);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.shaderModel, c.shaderModel);
        EXPECT_EQ(line.error, c.error);
    }
    for (const char* option : {"--windowed", "--shader-model", "--help"})
        EXPECT_NE(std::string(usageText).find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace QEL
