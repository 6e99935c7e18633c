// The game as the player starts it, on the display (Xvfb when headless), OpenGL and the
// system's sound output: the options dialog answered with Play, start-up with every level
// and shader, then the title menu and the first level, driven by key messages while they
// run. Pictures of both are kept in artifacts/.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "game/GameSettings.h"
#include "game/Startup.h"
#include "game/options/OptionsDialog.h"
#include "platform/os/Backend.h"
#include "platform/os/Os.h"
#include "platform/os/SdlBackend.h"
#include "render_d3d9/ModuleState.h"
#include "tests/game/PngFile.h"
#include "tests/platform/ui/GtkTestSupport.h"

namespace QEL::test {
namespace {

// The real desktop, watched, on a clock of its own: from the title menu's first counter
// read on, every read moves time on by one frame of 1/60 s, so the menu's fades and the
// level's start are judged at known frames however slowly a loaded machine draws them. At
// given menu times a picture of the last presented frame is taken and keys are pressed.
class WatchedDesktop : public os::SdlBackend {
public:
    struct Step {
        double seconds;
        int key;  // 0: none
    };

    explicit WatchedDesktop(std::vector<Step> steps) : steps(std::move(steps)) {}

    int64_t counter() override
    {
        if (menuStart == 0)
            menuStart = now = SdlBackend::counter();
        now += counterFrequency() / 60;
        return now;
    }

    void pumpEvents() override
    {
        SdlBackend::pumpEvents();
        if (menuStart == 0)
            return;
        const double seconds = static_cast<double>(now - menuStart) / counterFrequency();
        if (next < steps.size() && seconds >= steps[next].seconds) {
            pictures.push_back(d3d9::module().d3dDevice->readBackBuffer(gpu::PixelOrder::RGBA));
            if (steps[next].key != 0)
                os::postMessage(nullptr, os::WM_KEYDOWN, steps[next].key, 1);
            ++next;
        }
        if (seconds > 60)
            os::postQuitMessage(0);  // a menu that does not react must not hang the run
    }

    std::vector<std::vector<uint8_t>> pictures;  // RGBA, one per step

private:
    std::vector<Step> steps;
    size_t next = 0;
    int64_t menuStart = 0;
    int64_t now = 0;
};

// Mean of r + g + b over a rectangle in screen units, on the screen the dialog chose.
double brightness(const std::vector<uint8_t>& rgba, float x0, float y0, float x1, float y1)
{
    const int width = GameSettings::instance().width;
    const int height = GameSettings::instance().height;
    double sum = 0;
    int count = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
        for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x, ++count) {
            const uint8_t* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            sum += pixel[0] + pixel[1] + pixel[2];
        }
    return sum / count;
}

double playRow(const std::vector<uint8_t>& picture)
{
    return brightness(picture, 0.32f, 0.4333333f, 0.63875f, 0.555f);
}
double exitRow(const std::vector<uint8_t>& picture)
{
    return brightness(picture, 0.32f, 0.6333333f, 0.63875f, 0.755f);
}

TEST(GameOnScreen, ShowsTheTitleMenuWhoseChoiceFollowsTheKeysPlaysAndComesBackOnEscape)
{
    // Menu times: look, move to Exit, look, back to Play, choose it; look at the first
    // level and leave it with Escape; then Exit from the menu shown again.
    WatchedDesktop desktop({{1.5, os::VK_DOWN},
                            {2.5, os::VK_UP},
                            {3.0, os::VK_RETURN},
                            {7.0, os::VK_ESCAPE},
                            {9.5, os::VK_DOWN},
                            {10.0, os::VK_RETURN}});
    // The dialog's choices are kept in an empty config folder of the test's own.
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("qel-on-screen-config-" + std::to_string(::getpid()));
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    os::setBackend(&desktop);
    test::GtkScript dialog;
    dialog.then([] { gtk_button_clicked(GTK_BUTTON(test::findNamed(test::findToplevel("Options"), "control-1"))); });
    dialog.start();
    const int exitCode = runGame(
        [](const OptionsHardware& hardware, GameSettings& settings) { return runOptionsDialog(hardware, settings); });
    os::setBackend(nullptr);
    std::filesystem::remove_all(config);

    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(desktop.pictures.size(), 6u);
    const std::vector<uint8_t>& onPlay = desktop.pictures[0];
    const std::vector<uint8_t>& onExit = desktop.pictures[1];
    const std::vector<uint8_t>& level = desktop.pictures[3];
    const std::vector<uint8_t>& menuAgain = desktop.pictures[4];
    const int width = GameSettings::instance().width;
    const int height = GameSettings::instance().height;
    ASSERT_EQ(onPlay.size(), static_cast<size_t>(width * height * 4));
    // The chosen entry is drawn at full brightness over the bar, the other dimmed without it.
    EXPECT_GT(playRow(onPlay), exitRow(onPlay));
    EXPECT_GT(exitRow(onExit), playRow(onExit));
    // Faded in: the title is there, and again after the level.
    const auto title = [](const std::vector<uint8_t>& picture) {
        return brightness(picture, 0.13875f, 0.0633333f, 0.84875f, 0.2433333f);
    };
    EXPECT_GT(title(onPlay), 30);
    EXPECT_GT(title(menuAgain), 30);
    EXPECT_GT(playRow(menuAgain), exitRow(menuAgain));
    // The level has faded in from black.
    EXPECT_GT(brightness(level, 0, 0, 1, 1), 10);

    std::filesystem::create_directories("artifacts");
    PngFile::write("artifacts/title-menu.png", onPlay, width, height);
    PngFile::write("artifacts/level-1.png", level, width, height);
}

}  // namespace
}  // namespace QEL::test
