#include "game/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QEL {
namespace {

CommandLine read(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "qelgame");
    return readCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, ReadsTheGamesOptionsAndNamesTheFirstStranger)
{
    const struct {
        std::vector<const char*> arguments;
        bool windowed, help;
        const char* unknown;
    } cases[] = {
        {{}, false, false, ""},
        {{"--windowed"}, true, false, ""},
        {{"--help"}, false, true, ""},
        {{"-h", "--windowed"}, true, true, ""},
        {{"--fullscreen", "--windowed", "x"}, true, false, "--fullscreen"},
    };
    for (const auto& c : cases) {
        const CommandLine line = read(c.arguments);
        EXPECT_EQ(line.windowed, c.windowed);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.unknown, c.unknown);
    }
    EXPECT_NE(std::string(usageText).find("--windowed"), std::string::npos);
    EXPECT_NE(std::string(usageText).find("--help"), std::string::npos);
}

} // namespace
} // namespace QEL
