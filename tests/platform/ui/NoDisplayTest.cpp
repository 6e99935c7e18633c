/*
 * Checks what the options dialog and an exception's report do when GTK has no display to open. The
 * child's exit code carries the result, 3 being the expected outcome, and the parent's environment
 * stays untouched.
 */
#include "core/Exception.h"
#include "platform/ui/ConsoleWindowGtk.h"
#include "platform/ui/OptionsDialogWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace QEL::ui {
namespace {

// Each case runs in a child process whose GTK has never seen a display.
void forgetDisplay()
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

TEST(NoDisplay, OptionsDialogReportsAnException)
{
    EXPECT_EXIT(
        {
            forgetDisplay();
            try {
                OptionsDialogWindow dialog;
            } catch (const Exception& e) {
                // 4 means an exception with other texts, 5 that the dialog was built without one.
                std::exit(e.module == "QEL UI (OptionsDialogWindow)" && e.error == "No display" ? 3 : 4);
            }
            std::exit(5);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(NoDisplay, ReportGoesToStandardErrorInsteadOfWaiting)
{
    // Both must hold: exit code 3, for a console that is not shown, and the report's text on
    // standard error.
    EXPECT_EXIT(
        {
            forgetDisplay();
            installConsoleWindow();
            Exception("QELGame (Game)", "Entity not found", "no window").display();
            std::exit(Console::instance().isShown() ? 4 : 3);
        },
        ::testing::ExitedWithCode(3), "Error:       Entity not found");
}

}  // namespace
}  // namespace QEL::ui
