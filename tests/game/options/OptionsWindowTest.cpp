/*
 * Runs the options dialog on fake hardware while a script plays the part of the player. The script
 * is started before runOptionsDialog, and its steps act on the open window while that call is
 * still in progress. The helpers look up each control by number at every use, so they work only
 * while the window exists. Play makes the call return true with the choices in the settings, while
 * closing the window returns false and leaves them alone.
 */
#include "game/options/OptionsDialog.h"

#include "platform/ui/OptionsControls.h"
#include "tests/game/options/FakeOptions.h"
#include "tests/platform/ui/GtkTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace QEL {
namespace {

using namespace ui;
using test::GtkScript;
namespace fs = std::filesystem;

GtkWidget* control(int id)
{
    return test::findNamed(test::findToplevel("Options"), "control-" + std::to_string(id));
}

void click(int id)
{
    gtk_button_clicked(GTK_BUTTON(control(id)));
}

// Items count from 0 in the order of the list.
void choose(int list, int item)
{
    gtk_combo_box_set_active(GTK_COMBO_BOX(control(list)), item);
}

// GTK hands over a copy that the caller must free, or null when nothing is selected, which becomes
// an empty string here.
std::string chosenText(int list)
{
    gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(control(list)));
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// Reads the control's own flag; a control greyed out only through its parent would still count as
// sensitive.
bool sensitive(int id)
{
    return gtk_widget_get_sensitive(control(id));
}

// Serves radio buttons and check boxes alike, as both are toggle buttons in GTK.
bool active(int id)
{
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(control(id)));
}

// The dialog keeps its choices in the user's config folder: each test gets an empty one.
class OptionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is removed and not created again, so the dialog starts without remembered
        // choices and has to make the folder itself.
        fs::remove_all(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(config);
    }

    const fs::path config = fs::temp_directory_path() / ("qel-window-config-" + std::to_string(::getpid()));
    test::FakeHardware hardware;
    GameSettings settings = GameSettings::startUpValues();
};

TEST_F(OptionsWindowTest, PlayStoresWhatThePlayerChose)
{
    hardware.modes = {{640, 480, 60}, {800, 600, 60}, {1280, 720, 60}, {1280, 1024, 60}};
    GtkScript script;
    script
        .then([] {
            ASSERT_NE(test::findToplevel("Options"), nullptr);
            // Of the modes above only 640 x 480 is at most 480 high, so it is preselected.
            EXPECT_EQ(chosenText(ResolutionList), "640 x 480   (60 Hz,     4:3)");
            EXPECT_EQ(chosenText(SoundDriverList), "Loud");
            EXPECT_TRUE(active(HardwareSoundCheck));
            click(VertexLightingRadio);
        })
        .then([] {
            EXPECT_FALSE(sensitive(SpecularCheck));
            EXPECT_FALSE(sensitive(GlowCheck));
            click(PixelLightingRadio);
        })
        .then([] {
            EXPECT_TRUE(sensitive(SpecularCheck));
            // Both boxes are still ticked after being greyed out and enabled again: switching the
            // lighting must not lose the choices.
            EXPECT_TRUE(active(SpecularCheck));
            EXPECT_TRUE(active(GlowCheck));
            click(SpecularCheck);
            choose(ResolutionList, 2);
            // The checks after the run show what the positions mean: item 30 gives key code 32,
            // Space, and item 16 gives 81, Q.
            choose(JumpKeyList, 30);
            choose(LeftKeyList, 16);
            choose(SoundDriverList, 1);
        })
        .then([] {
            test::saveScreenshot(test::findToplevel("Options"), "options-dialog");
            click(PlayButton);
        });
    script.start();
    ASSERT_TRUE(runOptionsDialog(hardware, settings));
    EXPECT_EQ(settings.width, 1280);
    EXPECT_EQ(settings.height, 720);
    EXPECT_TRUE(settings.pixelLighting);
    EXPECT_FALSE(settings.specular);
    EXPECT_TRUE(settings.glow);
    EXPECT_EQ(settings.jumpKey, 32);
    EXPECT_EQ(settings.leftKey, 81);
    // The up key was not touched, so it keeps its start-up value.
    EXPECT_EQ(settings.upKey, 38);
    EXPECT_EQ(settings.soundDriver, "Quiet");
    EXPECT_TRUE(settings.hardwareSound);
}

TEST_F(OptionsWindowTest, CloseBoxLeavesTheSettingsAsTheyWere)
{
    // With these versions the dialog opens on vertex lighting and does not offer pixel lighting.
    hardware.versions = {11, 14};
    const GameSettings before = settings;
    GtkScript script;
    script.then([] {
        EXPECT_TRUE(active(VertexLightingRadio));
        EXPECT_FALSE(sensitive(PixelLightingRadio));
        // The box shows the stored choice even though it cannot be changed.
        EXPECT_TRUE(active(SpecularCheck));
        EXPECT_FALSE(sensitive(SpecularCheck));
        // Changes something before closing, so that the final comparison would notice a choice
        // that was stored by mistake.
        choose(JumpKeyList, 16);
        gtk_window_close(GTK_WINDOW(test::findToplevel("Options")));
    });
    script.start();
    EXPECT_FALSE(runOptionsDialog(hardware, settings));
    EXPECT_EQ(settings, before);
}

TEST_F(OptionsWindowTest, PlayRemembersTheChoicesForTheNextRun)
{
    hardware.modes = {{640, 480, 60}, {800, 600, 60}, {1280, 720, 60}};

    GtkScript first;
    first.then([] {
        choose(ResolutionList, 2);
        choose(JumpKeyList, 30);
        choose(SoundDriverList, 1);
        click(PlayButton);
    });
    first.start();
    ASSERT_TRUE(runOptionsDialog(hardware, settings));
    EXPECT_TRUE(fs::is_regular_file(config / "qelgame" / "options.ini"));

    // Starts again from the start-up values, so what the second dialog shows must come from the
    // saved file. Without it, 640 x 480 would be preselected.
    GameSettings next = GameSettings::startUpValues();
    GtkScript second;
    second.then([] {
        EXPECT_EQ(chosenText(ResolutionList), "1280 x 720   (60 Hz,     16:9)");
        EXPECT_EQ(chosenText(JumpKeyList), "Space");
        EXPECT_EQ(chosenText(SoundDriverList), "Quiet");
        click(PlayButton);
    });
    second.start();
    ASSERT_TRUE(runOptionsDialog(hardware, next));
    // Pressing Play without touching anything must hand back every remembered value, including
    // those the script does not look at.
    EXPECT_EQ(next, settings);
}

}  // namespace
}  // namespace QEL
