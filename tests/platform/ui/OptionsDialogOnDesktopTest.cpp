// The options dialog on a display of its own, bare or with a window manager, judged by
// the X server: it is off the screen once it is done with, and the keyboard and the
// quit signals act on it as players expect.
// Before Xlib, whose macros (None, Bool, ...) clash with its names.
#include <gtest/gtest.h>

#include "platform/ui/OptionsDialogWindow.h"

#include "platform/ui/OptionsControls.h"
#include "tests/platform/desktop/XServerView.h"
#include "tests/platform/ui/GtkTestSupport.h"

#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <csignal>

namespace QEL::ui {
namespace {

using test::GtkScript;

GtkWidget* optionsWindow()
{
    return test::findToplevel("Options");
}

unsigned long xWindowOf(GtkWidget* window)
{
    return gdk_x11_window_get_xid(gtk_widget_get_window(window));
}

// How long the window may take to show itself, and to show itself and then react, on a
// machine loaded by other programs: below the minute after which a GTK test script gives up.
constexpr double shownSeconds = 20;
constexpr guint reactedSeconds = 45;

// Processes GTK's events until the condition holds or the seconds have passed.
bool waitFor(const std::function<bool()>& condition, double seconds = shownSeconds)
{
    const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(seconds * G_USEC_PER_SEC);
    while (!condition() && g_get_monotonic_time() < deadline) {
        test::settle();
    }
    return condition();
}

// Fails the test and closes the dialog that did not react; `source` is the waiting source's
// id, cleared as it ends.
gboolean closeDialogStillOpen(gpointer source)
{
    *static_cast<guint*>(source) = 0;
    ADD_FAILURE() << "the dialog is still open";
    gtk_window_close(GTK_WINDOW(optionsWindow()));
    return G_SOURCE_REMOVE;
}

// Runs the dialog; `act` is called once it has the keyboard focus. The dialog's own loop
// has to see the key or the signal: if the dialog is still open long after, the test fails
// and the dialog is closed.
bool runAndAct(OptionsDialogWindow& dialog, const std::function<void()>& act)
{
    bool acted = false;
    guint stillOpen = 0;
    GtkScript script;
    script.then([&] {
        stillOpen = g_timeout_add_seconds(reactedSeconds, closeDialogStillOpen, &stillOpen);
        ASSERT_TRUE(waitFor([] { return optionsWindow() && gtk_window_is_active(GTK_WINDOW(optionsWindow())); }))
            << "the dialog never got the keyboard focus";
        act();
        acted = true;
    });
    script.start();
    const bool played = dialog.run([](int) {});
    if (stillOpen) {
        g_source_remove(stillOpen);
    }
    EXPECT_TRUE(acted);
    return played;
}

TEST(OptionsDialogOnDesktop, IsOffTheScreenOnceDestroyed)
{
    test::XServerView screen;
    unsigned long window = 0;
    {
        OptionsDialogWindow dialog;
        GtkScript script;
        script.then([&] {
            window = xWindowOf(optionsWindow());
            ASSERT_TRUE(waitFor([&] { return screen.window(window) && screen.window(window)->viewable; }));
            gtk_button_clicked(GTK_BUTTON(test::findNamed(optionsWindow(), "control-1")));
        });
        script.start();
        EXPECT_TRUE(dialog.run([](int) {}));
    }
    // Nothing runs GTK's loop from here on, as when the game opens its window next.
    const auto state = screen.window(window);
    EXPECT_FALSE(state && state->viewable) << "the dialog's window is still on the screen";
    EXPECT_FALSE(screen.viewableWindowTitled("Options"));
}

TEST(OptionsDialogOnDesktop, OpensWithTheFocusOnPlaySoReturnPlaysAndEscapeExits)
{
    test::XServerView screen;
    const struct {
        unsigned long key;
        bool played;
    } cases[] = {{XK_Return, true}, {XK_KP_Enter, true}, {XK_Escape, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        OptionsDialogWindow dialog;
        EXPECT_EQ(runAndAct(dialog,
                            [&] {
                                // Whatever control would take Return first, the dialog gives it to "Play".
                                GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(optionsWindow()));
                                EXPECT_STREQ(focus ? gtk_widget_get_name(focus) : "", "control-1");
                                screen.typeKey(c.key);
                            }),
                  c.played);
    }
}

int signalsSeen = 0;

TEST(OptionsDialogOnDesktop, QuitSignalsMeanExitAndReachTheirHandlerAfterwards)
{
    // Stands for the handler the SDL layer installs, which turns the signals into a quit
    // message for the game's loops.
    for (const int quitSignal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(quitSignal);
        std::signal(quitSignal, [](int) { ++signalsSeen; });
        signalsSeen = 0;
        {
            OptionsDialogWindow dialog;
            EXPECT_FALSE(runAndAct(dialog, [&] { std::raise(quitSignal); }));
        }
        EXPECT_EQ(signalsSeen, 0);
        std::raise(quitSignal);
        EXPECT_EQ(signalsSeen, 1);
        std::signal(quitSignal, SIG_DFL);
    }
}

}  // namespace
}  // namespace QEL::ui
