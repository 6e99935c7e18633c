/*
 * Checks where the options file is looked for, that saved settings come back unchanged, and what a
 * failed read or write leaves behind. The fixture gives each test an empty temporary folder and a
 * path two levels below it, which exists only once a test writes or saves there. Tests that alter
 * HOME or XDG_CONFIG_HOME change the environment of the whole process, so they either hold a
 * KeptVariable for each or do the work in a child process. Standard error is captured around the
 * calls under test, because a failure has to show as an empty or false result plus exactly one
 * line of text.
 */
#include "game/options/OptionsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace QEL {
namespace {

namespace fs = std::filesystem;

// Differs from the start-up values in size, specular, the jump, left and right keys, driver and
// hardware sound, so a load that fell back on the start-up values would not compare equal.
GameSettings chosen()
{
    GameSettings settings = GameSettings::startUpValues();
    settings.width = 1280;
    settings.height = 720;
    settings.pixelLighting = true;
    settings.specular = false;
    settings.glow = true;
    settings.jumpKey = 32;  // Space
    settings.leftKey = 74;  // J
    settings.upKey = 38;
    settings.downKey = 40;
    settings.rightKey = 76;  // L
    // The value itself holds an equals sign, so reading the line back works only if it is split at
    // the first one.
    settings.soundDriver = "OpenAL Soft on Speakers = front";
    settings.hardwareSound = false;
    return settings;
}

class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("qel-options-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left; a folder that
        // does not exist is no error here.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The qelgame folder is not created here, so saving has to create it.
        file = folder / "qelgame" / "options.ini";
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& text)
    {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a test loads it.
        std::ofstream(file) << text;
    }

    fs::path folder;
    fs::path file;
};

// Puts an environment variable back as it was when the test ends.
class KeptVariable {
public:
    // Members are initialised in the order they are declared, so had is known when value is built.
    // The check matters because a std::string must not be built from a null pointer. The text is
    // copied, as a later setenv may invalidate what getenv returned.
    explicit KeptVariable(const char* name)
        : name(name), had(std::getenv(name) != nullptr), value(had ? std::getenv(name) : "")
    {}
    ~KeptVariable()
    {
        if (had) {
            setenv(name, value.c_str(), 1);
        } else {
            // A variable that was not set is removed, not set to empty, so code that tells the two
            // apart sees the earlier state.
            unsetenv(name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name;
    bool had;
    std::string value;
};

// An absolute XDG_CONFIG_HOME wins. If it is relative, empty or unset, an absolute HOME followed
// by .config is used, and if HOME does not serve either there is no path at all.
TEST_F(OptionsFileTest, LivesInTheUsersConfigFolderWhenThereIsOne)
{
    const KeptVariable home("HOME");
    const KeptVariable config("XDG_CONFIG_HOME");
    const char* const unset = nullptr;
    const struct {
        const char* home;
        const char* config;
        std::optional<fs::path> expected;
    } cases[] = {
        {"/home/player", "/tmp/config", "/tmp/config/qelgame/options.ini"},
        {"/home/player", "relative/config", "/home/player/.config/qelgame/options.ini"},
        {"/home/player", "", "/home/player/.config/qelgame/options.ini"},
        {"/home/player", unset, "/home/player/.config/qelgame/options.ini"},
        {unset, "/tmp/config", "/tmp/config/qelgame/options.ini"},
        // No config folder: a relative one would be taken from the data folder the game runs in.
        {unset, unset, std::nullopt},
        {"", "", std::nullopt},
        {"player", "relative/config", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("HOME=") + (c.home ? c.home : "(unset)") +
                     " XDG_CONFIG_HOME=" + (c.config ? c.config : "(unset)"));
        // Both pairs deduce to two const char pointers, the single type that a braced list in a
        // range-for needs.
        for (const auto& [name, value] : {std::pair{"HOME", c.home}, std::pair{"XDG_CONFIG_HOME", c.config}}) {
            if (value) {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        }
        EXPECT_EQ(optionsFilePath(), c.expected);
    }
}

// All files and folders below the folder.
std::vector<fs::path> contents(const fs::path& folder)
{
    // The default-constructed iterator marks the end. Sibling order is unspecified, so comparing
    // with a fixed list suits only trees where each folder holds one entry.
    return {fs::recursive_directory_iterator(folder), fs::recursive_directory_iterator()};
}

// Run in a child process, whose environment and working folder the test may change freely.
TEST_F(OptionsFileTest, WithoutAConfigFolderNothingIsReadOrWrittenAndOneLineSaysSo)
{
    const fs::path working = folder / "data";
    fs::create_directories(working);
    // The pattern covers the output from start to end with a single newline in it, so a second
    // message fails the test. The exit code is 0 only if remembered() is still null after keep().
    EXPECT_EXIT(
        {
            unsetenv("HOME");
            unsetenv("XDG_CONFIG_HOME");
            fs::current_path(working);
            const KeptOptions kept;
            kept.keep(chosen());
            std::exit(kept.remembered() == nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^qelgame: [^\n]*not kept\n$");
    // Runs in the parent, and would show a file the child had written relative to its working
    // folder.
    EXPECT_EQ(contents(working), std::vector<fs::path>{});
}

TEST_F(OptionsFileTest, AFirstRunSaysNothingAndTheNextOneOffersThePlayedChoices)
{
    const KeptVariable config("XDG_CONFIG_HOME");
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    testing::internal::CaptureStderr();
    {
        // The inner scope ends the first run before the second object is built, so the choices can
        // only pass between them through the file.
        const KeptOptions firstRun;
        EXPECT_EQ(firstRun.remembered(), nullptr);
        firstRun.keep(chosen());
    }
    const KeptOptions nextRun;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(nextRun.remembered(), nullptr);
    EXPECT_EQ(*nextRun.remembered(), chosen());
    // The exact list also proves that saving left no extra file behind.
    EXPECT_EQ(contents(folder), (std::vector<fs::path>{folder / "qelgame", file}));
}

TEST_F(OptionsFileTest, GivesBackWhatWasSavedInAReadableFile)
{
    ASSERT_TRUE(saveOptions(file, chosen()));
    const std::optional<GameSettings> loaded = loadOptions(file);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, chosen());

    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    // The newlines on both sides make each search match a whole line, which also means that some
    // other line has to come before width. Keys are written by name: code 32 as Space and 74 as J.
    EXPECT_NE(text.str().find("\nwidth=1280\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\njumpKey=Space\n"), std::string::npos);
    EXPECT_NE(text.str().find("\nleftKey=J\n"), std::string::npos);
    EXPECT_NE(text.str().find("\nsoundDriver=OpenAL Soft on Speakers = front\n"), std::string::npos);
    // The new file replaced the old one whole; nothing half-written is left beside it.
    ASSERT_TRUE(saveOptions(file, GameSettings::startUpValues()));
    EXPECT_EQ(loadOptions(file), GameSettings::startUpValues());
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(OptionsFileTest, UnreadableOrCorruptFilesGiveNothingAndOneLineOnStandardError)
{
    // A complete file equal to the start-up values, as the end of this test confirms. Most cases
    // below spoil one thing in it.
    const std::string good = "width=640\nheight=480\npixelLighting=true\nspecular=true\nglow=true\n"
                             "hardwareSound=true\njumpKey=A\nleftKey=Left\nupKey=Up\ndownKey=Down\nrightKey=Right\n"
                             "soundDriver=\n";
    // The text to replace must occur in good: otherwise find gives npos and replace throws.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The binary case passes its length, 10, because the text holds zero bytes, and its literal is
    // split so that the E is not read as part of the hex escape. The case cut short ends after the
    // hardwareSound line, so its lines are well formed but the keys and the driver are missing.
    const struct {
        const char* problem;
        std::string text;  // written as the file; "<folder>" stands for a folder
    } cases[] = {
        {"a folder", "<folder>"},
        {"empty", ""},
        {"binary", std::string("\x7F"
                               "ELF\x02\x01\x01\0\0\0",
                               10)},
        {"cut short", good.substr(0, good.find("jumpKey"))},
        {"no equals sign", replaced("glow=true", "glow true")},
        {"width not a number", replaced("width=640", "width=wide")},
        {"width with trailing text", replaced("width=640", "width=640px")},
        {"zero height", replaced("height=480", "height=0")},
        {"huge width", replaced("width=640", "width=99999999999")},
        {"switch not a boolean", replaced("glow=true", "glow=yes")},
        {"key not offered", replaced("jumpKey=A", "jumpKey=F13")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        // The first case leaves a folder at the file's own path, which would keep write() from
        // opening it.
        fs::remove_all(file.parent_path());
        if (c.text == "<folder>") {
            fs::create_directories(file);
        } else {
            write(c.text);
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadOptions(file), std::nullopt);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    }
    // The unspoiled text must load, which shows that the cases above fail because of their one
    // change.
    write(good);
    EXPECT_EQ(loadOptions(file), GameSettings::startUpValues());
}

TEST_F(OptionsFileTest, AnUnwritablePlaceCostsOneLineAndLeavesTheOldFile)
{
    // A file where the folder should be: not even root can write below it.
    std::ofstream(folder / "blocked") << "a file\n";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveOptions(folder / "blocked" / "qelgame" / "options.ini", chosen()));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // A folder where the file should be: the new file cannot replace it, and it stays.
    fs::create_directories(file / "kept");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveOptions(file, chosen()));
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(fs::is_directory(file / "kept"));
    // One entry means that the failed save left no partly finished file beside the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace QEL
