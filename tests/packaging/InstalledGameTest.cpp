// The game as a player installs it: `cmake --install` into a prefix of its own, the
// installed files checked with the desktop's validators, and the installed qelgame started
// from an unrelated folder on the display of the test's own, where keys typed through the
// X server answer its dialog and title menu and the screen is read back.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/packaging/ChildProcess.h"
#include "tests/platform/desktop/XServerView.h"

namespace QEL::test {
namespace {

namespace fs = std::filesystem;

const std::string AppId = QEL_APP_ID;

class InstalledGame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        root = fs::temp_directory_path() / ("qel-installed-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "elsewhere");
        installed = runShell("'" CMAKE_COMMAND "' --install '" BUILD_FOLDER "' --prefix '" +
                             (root / "prefix").string() + "' > '" + (root / "install.log").string() + "'") == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(root); }

    void SetUp() override { ASSERT_TRUE(installed) << "cmake --install failed, see " << root / "install.log"; }

    static fs::path prefix() { return root / "prefix"; }

    // Everything but the game's own folders: the player's choices stay out of the run.
    static std::map<std::string, std::string> environment(const std::string& display)
    {
        return {{"DISPLAY", display},
                {"WAYLAND_DISPLAY", ""},
                {"HOME", (root / "home").string()},
                {"XDG_CONFIG_HOME", (root / "config").string()}};
    }

    static std::string text(const fs::path& file)
    {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Polls until the game shows what is wanted; false once it has ended, or after a time
    // long enough for a loaded machine.
    static bool waitFor(ChildProcess& game, const std::function<bool()>& shown)
    {
        for (double waited = 0; waited < 90 && game.running(); waited += 0.25) {
            if (shown())
                return true;
            usleep(250000);
        }
        return false;
    }

    static inline fs::path root;
    static inline bool installed = false;
};

TEST_F(InstalledGame, PutsTheGameItsDataAndItsDesktopFilesIntoThePrefixAndNothingElse)
{
    const char* expected[] = {
        "bin/qelgame",
        "share/qelgame/assets/level_act6.qel3d",
        "share/qelgame/assets/menu_tittle.tga",
        "share/qelgame/shaders/perpixel.sh",
        "share/man/man6/qelgame.6.gz",
    };
    for (const char* file : expected)
        EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
    EXPECT_TRUE(fs::is_regular_file(prefix() / "share/applications" / (AppId + ".desktop")));
    EXPECT_TRUE(fs::is_regular_file(prefix() / "share/metainfo" / (AppId + ".metainfo.xml")));
    for (const int size : {48, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = prefix() / "share/icons/hicolor" / folder / "apps" / (AppId + ".png");
        ASSERT_TRUE(fs::is_regular_file(icon)) << icon;
        // The PNG header's width and height, big-endian words at bytes 16 and 20.
        const std::string bytes = text(icon);
        ASSERT_GT(bytes.size(), 24u);
        const auto word = [&](size_t at) {
            return (uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) | (uint8_t(bytes[at + 2]) << 8) |
                   uint8_t(bytes[at + 3]);
        };
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        EXPECT_EQ(word(16), size);
        EXPECT_EQ(word(20), size);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(prefix() / "bin"), fs::directory_iterator()), 1)
        << "only the game is installed, no tools, tests or benchmarks";
}

TEST_F(InstalledGame, DesktopEntryAndMetainfoPassTheirValidators)
{
    const fs::path desktop = prefix() / "share/applications" / (AppId + ".desktop");
    const fs::path metainfo = prefix() / "share/metainfo" / (AppId + ".metainfo.xml");
    EXPECT_EQ(runShell("desktop-file-validate '" + desktop.string() + "'"), 0);
    EXPECT_EQ(runShell("appstreamcli validate --no-net '" + metainfo.string() + "'"), 0);
    const std::string entry = text(desktop);
    for (const char* line : {"Exec=qelgame\n", "Categories=Game;ActionGame;\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    EXPECT_NE(entry.find("Icon=" + AppId + "\n"), std::string::npos);
}

// What the game's window shows, and means over parts of it.
class GamePicture {
public:
    // Reads the window, once it is shown, from the screen; false while it is not.
    bool read(const XServerView& screen)
    {
        const auto window = screen.viewableWindowState(GameWindowTitle);
        if (!window || window->width <= 0 || window->height <= 0)
            return false;
        area = *window;
        pixels = screen.readScreen(area.x, area.y, area.width, area.height);
        return pixels.size() == size_t(area.width) * size_t(area.height);
    }

    // Mean of weights · (r, g, b) over a rectangle given in fractions of the window.
    double mean(float x0, float y0, float x1, float y1, const int (&weights)[3] = {1, 1, 1}) const
    {
        double sum = 0;
        int count = 0;
        for (int y = int(y0 * float(area.height)); y < int(y1 * float(area.height)); ++y)
            for (int x = int(x0 * float(area.width)); x < int(x1 * float(area.width)); ++x, ++count) {
                const uint32_t pixel = pixels[size_t(y) * size_t(area.width) + size_t(x)];
                sum += weights[0] * int(pixel >> 16 & 0xFF) + weights[1] * int(pixel >> 8 & 0xFF) +
                       weights[2] * int(pixel & 0xFF);
            }
        return count > 0 ? sum / count : 0;
    }

    double playRow() const { return mean(0.32f, 0.4333333f, 0.63875f, 0.555f); }
    double exitRow() const { return mean(0.32f, 0.6333333f, 0.63875f, 0.755f); }

    // The title menu: the amber title (red well above blue) above a dark gap, the chosen
    // entry on its bright bar.
    bool showsTitleMenu() const
    {
        return mean(0.13875f, 0.0633333f, 0.84875f, 0.2433333f, {1, 0, -1}) > 15 &&
               mean(0.2f, 0.28f, 0.8f, 0.36f) < 60 && std::max(playRow(), exitRow()) > 120;
    }

private:
    static constexpr const char* GameWindowTitle = "Qelwyns Engine 1.5 - Direct3D9 render module";
    XServerView::WindowState area;
    std::vector<uint32_t> pixels;
};

// A prefix moved after installing, started from an empty folder elsewhere: Play in the
// dialog, the title menu on the screen, then Exit from it. The window is 4:3 as the
// dialog's preselected 640 x 480, so the picture fills it.
TEST_F(InstalledGame, StartsFromAnyFolderPlaysToTheTitleMenuAndLeavesWithExit)
{
    const fs::path moved = root / "moved";
    fs::copy(prefix(), moved, fs::copy_options::recursive);
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run on a display of the test's own";
    XServerView screen;
    ChildProcess game({(moved / "bin/qelgame").string()}, root / "elsewhere", environment(display), root / "game.log");

    ASSERT_TRUE(waitFor(game, [&] { return screen.viewableWindowTitled("Options"); })) << text(root / "game.log");
    screen.typeKey(XK_Return);

    GamePicture picture;
    ASSERT_TRUE(waitFor(game, [&] { return picture.read(screen) && picture.showsTitleMenu(); }))
        << text(root / "game.log");
    EXPECT_GT(picture.playRow(), picture.exitRow() + 30) << "Play is the chosen entry";

    screen.typeKey(XK_Down);
    EXPECT_TRUE(waitFor(game, [&] { return picture.read(screen) && picture.exitRow() > picture.playRow() + 30; }))
        << "Down chose Exit";
    screen.typeKey(XK_Return);
    EXPECT_EQ(game.waitForExit(30), 0) << text(root / "game.log");
}

// The game copied alone, started from a folder that holds its data: it finds the data
// there, last of all, and plays to the title menu.
TEST_F(InstalledGame, AloneStartedFromAFolderHoldingItsDataPlaysToTheTitleMenu)
{
    const fs::path alone = root / "alone/bin";
    const fs::path data = root / "data";
    fs::create_directories(alone);
    fs::copy_file(prefix() / "bin/qelgame", alone / "qelgame");
    fs::copy(prefix() / "share/qelgame", data, fs::copy_options::recursive);
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run on a display of the test's own";
    XServerView screen;
    ChildProcess game({(alone / "qelgame").string()}, data, environment(display), root / "alone.log");

    ASSERT_TRUE(waitFor(game, [&] { return screen.viewableWindowTitled("Options"); })) << text(root / "alone.log");
    screen.typeKey(XK_Return);
    GamePicture picture;
    ASSERT_TRUE(waitFor(game, [&] { return picture.read(screen) && picture.showsTitleMenu(); }))
        << text(root / "alone.log");
    screen.typeKey(XK_Escape);
    EXPECT_EQ(game.waitForExit(30), 0) << text(root / "alone.log");
}

TEST_F(InstalledGame, WithoutItsDataFolderReportsTheFoldersItTried)
{
    const fs::path lonely = root / "lonely/bin";
    fs::create_directories(lonely);
    fs::copy_file(prefix() / "bin/qelgame", lonely / "qelgame");
    ChildProcess game({(lonely / "qelgame").string()}, root / "elsewhere", environment(""), root / "lonely.log");
    EXPECT_EQ(game.waitForExit(30), 1);
    const std::string report = text(root / "lonely.log");
    EXPECT_NE(report.find("Data folder not found"), std::string::npos) << report;
    EXPECT_NE(report.find(lonely.string()), std::string::npos) << report;
    EXPECT_NE(report.find((root / "lonely/share/qelgame").string()), std::string::npos) << report;
}

}  // namespace
}  // namespace QEL::test
