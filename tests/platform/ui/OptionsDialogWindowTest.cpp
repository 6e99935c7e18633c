/*
 * Drives the options dialog through real GTK widgets and compares what it shows, reports and
 * returns with what was asked of it. Where the dialog has to run, a script is started first,
 * because run() blocks until a step clicks a button or closes the window. The steps reach the
 * dialog through its window title and its controls' names, and the results are checked either
 * inside a step or after run() has returned.
 */
#include "platform/ui/OptionsDialogWindow.h"

#include "platform/ui/OptionsControls.h"
#include "tests/platform/ui/GtkTestSupport.h"

#include <gtest/gtest.h>

namespace QEL::ui {
namespace {

using test::GtkScript;

GtkWidget* optionsWindow()
{
    return test::findToplevel("Options");
}

// Looks the window up afresh on each call, so the same helper serves every dialog a test opens;
// the result is null if no widget has the name.
GtkWidget* control(int id)
{
    return test::findNamed(optionsWindow(), "control-" + std::to_string(id));
}

GtkAllocation allocationOf(GtkWidget* widget)
{
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    return allocation;
}

TEST(OptionsDialogWindow, PlacesEveryControlOfTheTemplateInPixels)
{
    OptionsDialogWindow dialog;
    const DialogUnits units = dialog.units();
    GtkScript script;
    // The measuring happens in a step because GTK assigns allocations when it lays out the shown
    // window, which takes a running loop.
    script.then([&] {
        EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(optionsWindow())));
        for (const DialogControl& row : optionsDialogTemplate().controls) {
            if (row.id == 0) {
                continue;
            }
            SCOPED_TRACE(row.id);
            // A failed ASSERT leaves only this step, not the test: the click on Play is then
            // skipped and the script's watchdog ends the wait.
            ASSERT_NE(control(row.id), nullptr);
            const GtkAllocation at = allocationOf(control(row.id));
            EXPECT_EQ(at.x, units.toPixelsX(row.x));
            EXPECT_EQ(at.y, units.toPixelsY(row.y));
            EXPECT_GE(at.width, units.toPixelsX(row.width));
            // Push buttons must match the template exactly. Other controls may come out wider, and
            // their height is left unchecked.
            if (row.kind == ControlKind::PushButton || row.kind == ControlKind::DefaultPushButton) {
                EXPECT_EQ(at.width, units.toPixelsX(row.width));
                EXPECT_EQ(at.height, units.toPixelsY(row.height));
            }
        }
        const GtkAllocation client = allocationOf(optionsWindow());
        EXPECT_EQ(client.width, units.toPixelsX(optionsDialogTemplate().width));
        EXPECT_EQ(client.height, units.toPixelsY(optionsDialogTemplate().height));
        gtk_button_clicked(GTK_BUTTON(control(PlayButton)));
    });
    script.start();
    EXPECT_TRUE(dialog.run([](int) {}));
}

TEST(OptionsDialogWindow, ExitCloseBoxAndEscapeLeaveWithoutPlaying)
{
    const struct {
        const char* way;
        std::function<void()> leave;
    } cases[] = {
        {"Exit", [] { gtk_button_clicked(GTK_BUTTON(control(ExitButton))); }},
        {"close box", [] { gtk_window_close(GTK_WINDOW(optionsWindow())); }},
        {"Escape",
         [] {
             // The key press is made by hand and given straight to the window, so this case does
             // not depend on keyboard focus.
             GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
             // gdk_event_free drops a reference to the event's window, so the event is given one
             // of its own.
             event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(optionsWindow())));
             event->key.keyval = GDK_KEY_Escape;
             gtk_widget_event(optionsWindow(), event);
             gdk_event_free(event);
         }},
    };
    for (const auto& c : cases) {
        OptionsDialogWindow dialog;
        GtkScript script;
        script.then(c.leave);
        script.start();
        EXPECT_FALSE(dialog.run([](int) {})) << c.way;
    }
}

TEST(OptionsDialogWindow, PassesThePlayersCommandsButNotTheFilling)
{
    OptionsDialogWindow dialog;
    // These calls fill the dialog before it runs; the exact list compared below would show it if
    // one of them were reported as a command.
    dialog.setChecked(VertexLightingRadio, true);
    dialog.setChecked(SpecularCheck, true);
    dialog.setItems(ResolutionList, {"640 x 480", "800 x 600"});
    dialog.select(ResolutionList, 0);

    std::vector<int> commands;
    GtkScript script;
    script.then([] { gtk_button_clicked(GTK_BUTTON(control(PixelLightingRadio))); })
        .then([] { gtk_button_clicked(GTK_BUTTON(control(GlowCheck))); })
        .then([] { gtk_combo_box_set_active(GTK_COMBO_BOX(control(ResolutionList)), 1); })
        .then([] { gtk_button_clicked(GTK_BUTTON(control(PlayButton))); });
    script.start();
    EXPECT_TRUE(dialog.run([&](int id) { commands.push_back(id); }));
    // Four actions leave three ids: the click on Play ends run() with true and is not passed on as
    // a command.
    EXPECT_EQ(commands, (std::vector<int>{PixelLightingRadio, GlowCheck, ResolutionList}));
    EXPECT_TRUE(dialog.isChecked(PixelLightingRadio));
    EXPECT_FALSE(dialog.isChecked(VertexLightingRadio));
    EXPECT_TRUE(dialog.isChecked(GlowCheck));
}

TEST(OptionsDialogWindow, ListsReportTheirSelection)
{
    OptionsDialogWindow dialog;
    dialog.setItems(SoundDriverList, {"First", "Second"});
    // Filling a list selects nothing, which reads as -1 and an empty text. Indices start at 0, so
    // 1 is "Second", and filling the list again drops that selection.
    EXPECT_EQ(dialog.selectedItem(SoundDriverList), -1);
    EXPECT_EQ(dialog.selectedText(SoundDriverList), "");
    dialog.select(SoundDriverList, 1);
    EXPECT_EQ(dialog.selectedItem(SoundDriverList), 1);
    EXPECT_EQ(dialog.selectedText(SoundDriverList), "Second");
    dialog.setItems(SoundDriverList, {"Other"});
    EXPECT_EQ(dialog.selectedItem(SoundDriverList), -1);

    dialog.setEnabled(HardwareSoundCheck, false);
    EXPECT_FALSE(dialog.isEnabled(HardwareSoundCheck));
    dialog.setEnabled(HardwareSoundCheck, true);
    EXPECT_TRUE(dialog.isEnabled(HardwareSoundCheck));
}

}  // namespace
}  // namespace QEL::ui
