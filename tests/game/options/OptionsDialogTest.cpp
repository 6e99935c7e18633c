/*
 * Exercises the options dialog against a fake dialog and fake hardware. Tests of the first display
 * call fill() and read the controls; the others run the dialog with a function that plays the
 * user, whose clicks and choices go back to the dialog through its command handler. When that
 * function returns true the controls are written into the settings, and when it returns false the
 * settings stay as they were. Remembered settings, passed as a pointer, replace the first-run
 * choices wherever the hardware still offers them.
 */
#include "game/options/OptionsDialog.h"

#include "tests/game/options/FakeOptions.h"

#include <gtest/gtest.h>

namespace QEL {
namespace {

using namespace ui;
using test::FakeDialog;
using test::FakeHardware;

// Each test gets its own dialog, hardware and settings, so it can change any of them before
// calling play().
class OptionsDialogTest : public ::testing::Test {
protected:
    FakeDialog dialog;
    FakeHardware hardware;
    GameSettings settings = GameSettings::startUpValues();

    // Runs the dialog with a player and returns what it reported.
    bool play(std::function<bool(FakeDialog&)> player)
    {
        dialog.player = std::move(player);
        return runOptionsDialog(dialog, hardware, settings);
    }
};

// Only the pixel shader version decides: the vertex version stays at 11 in each case. With 14 the
// effect boxes are disabled but keep their check marks.
TEST_F(OptionsDialogTest, OffersPixelLightingFromPixelShaderVersion20)
{
    const struct {
        int pixelVersion;
        int checkedRadio;
        bool effectsEnabled;
    } cases[] = {{20, PixelLightingRadio, true}, {30, PixelLightingRadio, true}, {14, VertexLightingRadio, false}};
    for (const auto& c : cases) {
        FakeDialog fresh;
        hardware.versions = {11, c.pixelVersion};
        // The temporary is gone after this line; what it filled in stays behind in `fresh`.
        OptionsDialog(fresh, hardware).fill();
        SCOPED_TRACE(c.pixelVersion);
        EXPECT_TRUE(fresh.isChecked(c.checkedRadio));
        EXPECT_EQ(fresh.isEnabled(PixelLightingRadio), c.effectsEnabled);
        EXPECT_TRUE(fresh.isChecked(SpecularCheck));
        EXPECT_TRUE(fresh.isChecked(GlowCheck));
        EXPECT_EQ(fresh.isEnabled(SpecularCheck), c.effectsEnabled);
        EXPECT_EQ(fresh.isEnabled(GlowCheck), c.effectsEnabled);
    }
}

// Per-pixel lighting on a renderer that draws on the CPU is a slideshow: its first run
// starts with vertex lighting, still offering pixel lighting; a remembered choice wins.
TEST_F(OptionsDialogTest, ARendererDrawingOnTheCpuStartsWithVertexLightingUnlessPixelLightingIsRemembered)
{
    const struct {
        const char* name;
        bool onCpu;
        // Has an effect only when `remembered` is true; otherwise a null pointer is passed, which
        // stands for a first run.
        bool rememberedPixel;  // with a remembered choice
        bool remembered;
        int checkedRadio;
    } cases[] = {
        {"first run, GPU", false, false, false, PixelLightingRadio},
        {"first run, CPU", true, false, false, VertexLightingRadio},
        {"remembered pixel lighting, CPU", true, true, true, PixelLightingRadio},
        {"remembered vertex lighting, GPU", false, false, true, VertexLightingRadio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDialog fresh;
        hardware.onCpu = c.onCpu;
        GameSettings remembered = GameSettings::startUpValues();
        remembered.pixelLighting = c.rememberedPixel;
        OptionsDialog(fresh, hardware, c.remembered ? &remembered : nullptr).fill();
        EXPECT_TRUE(fresh.isChecked(c.checkedRadio));
        // The fake hardware's default pixel version is 20, so pixel lighting stays on offer in
        // each case, even where vertex lighting is preselected.
        EXPECT_TRUE(fresh.isEnabled(PixelLightingRadio));
        EXPECT_EQ(fresh.isEnabled(SpecularCheck), c.checkedRadio == PixelLightingRadio);
    }
}

// The click on the disabled button returns before the handler is called, so the vertex choice
// stands. Both effects are stored as off although their boxes are still checked.
TEST_F(OptionsDialogTest, WithoutPixelShadersPlayStoresVertexLightingOnly)
{
    hardware.versions = {11, 14};
    ASSERT_TRUE(play([](FakeDialog& d) {
        d.click(PixelLightingRadio);  // disabled: no effect
        return true;
    }));
    EXPECT_FALSE(settings.pixelLighting);
    EXPECT_FALSE(settings.specular);
    EXPECT_FALSE(settings.glow);
}

TEST_F(OptionsDialogTest, LightingChoiceEnablesEffectsWithoutTouchingTheirCheckMarks)
{
    ASSERT_TRUE(play([](FakeDialog& d) {
        // Glow starts out checked, so this click clears it. One box checked and one not makes it
        // visible if switching the lighting back and forth changed either mark.
        d.click(GlowCheck);
        d.click(VertexLightingRadio);
        EXPECT_FALSE(d.isEnabled(SpecularCheck));
        EXPECT_FALSE(d.isEnabled(GlowCheck));
        d.click(PixelLightingRadio);
        EXPECT_TRUE(d.isEnabled(SpecularCheck));
        EXPECT_TRUE(d.isEnabled(GlowCheck));
        EXPECT_TRUE(d.isChecked(SpecularCheck));
        EXPECT_FALSE(d.isChecked(GlowCheck));
        return true;
    }));
    EXPECT_TRUE(settings.pixelLighting);
    EXPECT_TRUE(settings.specular);
    EXPECT_FALSE(settings.glow);
}

// The stored effects depend on the lighting as well as on the boxes: the boxes keep their marks,
// but vertex lighting stores false for both.
TEST_F(OptionsDialogTest, VertexLightingStoresNoEffectsEvenWhenTheirBoxesAreChecked)
{
    ASSERT_TRUE(play([](FakeDialog& d) {
        d.click(VertexLightingRadio);
        return true;
    }));
    EXPECT_FALSE(settings.pixelLighting);
    EXPECT_FALSE(settings.specular);
    EXPECT_FALSE(settings.glow);
}

TEST_F(OptionsDialogTest, KeyListsPreselectDefaultsAndStoreChosenKeys)
{
    // Zero is the code of no key in the list, so each code found afterwards must have been stored
    // by the dialog.
    settings.jumpKey = settings.upKey = settings.downKey = settings.rightKey = settings.leftKey = 0;
    ASSERT_TRUE(play([](FakeDialog& d) {
        for (int list : {JumpKeyList, LeftKeyList, UpKeyList, DownKeyList, RightKeyList}) {
            EXPECT_EQ(d.items.at(list).size(), 31u);
        }
        EXPECT_EQ(d.selectedText(JumpKeyList), "A");
        EXPECT_EQ(d.selectedText(UpKeyList), "Up");
        EXPECT_EQ(d.selectedText(DownKeyList), "Down");
        EXPECT_EQ(d.selectedText(RightKeyList), "Right");
        EXPECT_EQ(d.selectedText(LeftKeyList), "Left");
        d.choose(JumpKeyList, "Space");
        d.choose(LeftKeyList, "Q");
        return true;
    }));
    EXPECT_EQ(settings.jumpKey, 32);
    EXPECT_EQ(settings.leftKey, 81);
    // The lists nobody touched are stored too, with the codes of their preselected keys.
    EXPECT_EQ(settings.upKey, 38);
    EXPECT_EQ(settings.downKey, 40);
    EXPECT_EQ(settings.rightKey, 39);
}

// The smallest mode, 320 x 240, is preselected although it stands third in the hardware's list.
TEST_F(OptionsDialogTest, ListsModesAndStoresTheChosenOne)
{
    hardware.modes = {{640, 480, 60}, {800, 600, 60}, {320, 240, 60}, {1280, 720, 60}};
    ASSERT_TRUE(play([](FakeDialog& d) {
        EXPECT_EQ(d.items.at(ResolutionList).back(), "1280 x 720   (60 Hz,     16:9)");
        EXPECT_EQ(d.selectedText(ResolutionList), "320 x 240   (60 Hz,     4:3)");
        // choose() searches for the exact text, so the spaces have to match the dialog's format.
        d.choose(ResolutionList, "800 x 600   (60 Hz,     4:3)");
        return true;
    }));
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
}

TEST_F(OptionsDialogTest, WithoutModesKeepsTheSettingsSize)
{
    hardware.modes.clear();
    settings.width = 1024;
    settings.height = 768;
    // The result of the check doubles as the press on Play, so a list that is not empty fails the
    // assertion.
    ASSERT_TRUE(play([](FakeDialog& d) { return d.items.at(ResolutionList).empty(); }));
    EXPECT_EQ(settings.width, 1024);
    EXPECT_EQ(settings.height, 768);
}

// The first driver, "Loud", is preselected in each case. Its own support decides the check mark,
// so support for "Quiet" alone leaves the box clear, yet the player can still change it.
TEST_F(OptionsDialogTest, HardwareBoxFollowsTheFirstDriver)
{
    const struct {
        std::set<std::string> hardwareDrivers;
        bool checked;
    } cases[] = {{{"Loud"}, true}, {{"Quiet"}, false}, {{}, false}};
    for (const auto& c : cases) {
        FakeDialog fresh;
        hardware.hardwareDrivers = c.hardwareDrivers;
        OptionsDialog(fresh, hardware).fill();
        EXPECT_EQ(fresh.items.at(SoundDriverList), hardware.drivers);
        EXPECT_EQ(fresh.selectedText(SoundDriverList), "Loud");
        EXPECT_EQ(fresh.isChecked(HardwareSoundCheck), c.checked);
        EXPECT_TRUE(fresh.isEnabled(HardwareSoundCheck));
    }
}

// "Loud" has hardware support, so the box starts checked. Choosing "Quiet" leaves it that way, and
// the one click then clears it; had the choice cleared the box, the click would have stored true.
TEST_F(OptionsDialogTest, StoresTheChosenDriverAndHardwareBox)
{
    ASSERT_TRUE(play([](FakeDialog& d) {
        d.choose(SoundDriverList, "Quiet");
        d.click(HardwareSoundCheck);
        return true;
    }));
    EXPECT_EQ(settings.soundDriver, "Quiet");
    EXPECT_FALSE(settings.hardwareSound);
}

TEST_F(OptionsDialogTest, WithoutDriversTheHardwareBoxIsOffAndTheDriverEmpty)
{
    hardware.drivers.clear();
    // An earlier name shows that Play overwrites it with an empty one instead of keeping it.
    settings.soundDriver = "Earlier";
    ASSERT_TRUE(play([](FakeDialog& d) {
        EXPECT_FALSE(d.isEnabled(HardwareSoundCheck));
        d.click(HardwareSoundCheck);  // disabled: no effect
        return true;
    }));
    EXPECT_EQ(settings.soundDriver, "");
    EXPECT_FALSE(settings.hardwareSound);
}

TEST_F(OptionsDialogTest, StoresAtMost255CharactersOfTheDriverName)
{
    // 300 characters are 45 more than are kept.
    const std::string longName(300, 'd');
    hardware.drivers = {longName};
    ASSERT_TRUE(play([](FakeDialog&) { return true; }));
    EXPECT_EQ(settings.soundDriver, longName.substr(0, 255));
}

// Three different kinds of control are changed before leaving, and the whole settings object is
// compared, so one stray write is enough to fail.
TEST_F(OptionsDialogTest, ExitLeavesTheSettingsUnchanged)
{
    const GameSettings before = settings;
    EXPECT_FALSE(play([](FakeDialog& d) {
        d.click(VertexLightingRadio);
        d.choose(JumpKeyList, "Q");
        d.choose(ResolutionList, "1280 x 720   (60 Hz,     16:9)");
        return false;
    }));
    EXPECT_EQ(settings, before);
}

TEST_F(OptionsDialogTest, PlayKeepsWhatTheDialogDoesNotShow)
{
    // The dialog has no control for the particle values, so Play has to write into the settings it
    // was given and not replace them with fresh ones.
    settings.particleOrigin = Vector3(1, 2, 3);
    ASSERT_TRUE(play([](FakeDialog&) { return true; }));
    EXPECT_EQ(settings.particleOrigin, Vector3(1, 2, 3));
    EXPECT_EQ(settings.particleAxisY, GameSettings::startUpValues().particleAxisY);
}

}  // namespace
}  // namespace QEL

namespace QEL {
namespace {

using namespace ui;
using test::FakeDialog;
using test::FakeHardware;

// Choices that differ from a first run in several places: there the resolution would be 640 x 480,
// the jump key "A", the left key "Left" and the driver "Loud". Hardware sound is on with "Quiet",
// a driver the fake hardware does not support, so the box can only have come from here.
GameSettings rememberedChoices()
{
    GameSettings remembered = GameSettings::startUpValues();
    remembered.width = 1280;
    remembered.height = 720;
    remembered.pixelLighting = true;
    remembered.specular = false;
    remembered.glow = true;
    remembered.jumpKey = 32;
    remembered.leftKey = 81;
    remembered.soundDriver = "Quiet";
    remembered.hardwareSound = true;
    return remembered;
}

TEST(RememberedOptions, ArePreselectedWhereStillOffered)
{
    FakeHardware hardware;
    FakeDialog dialog;
    const GameSettings remembered = rememberedChoices();
    OptionsDialog(dialog, hardware, &remembered).fill();
    EXPECT_EQ(dialog.selectedText(ResolutionList), "1280 x 720   (60 Hz,     16:9)");
    EXPECT_TRUE(dialog.isChecked(PixelLightingRadio));
    EXPECT_FALSE(dialog.isChecked(SpecularCheck));
    EXPECT_TRUE(dialog.isChecked(GlowCheck));
    EXPECT_EQ(dialog.selectedText(JumpKeyList), "Space");
    EXPECT_EQ(dialog.selectedText(LeftKeyList), "Q");
    EXPECT_EQ(dialog.selectedText(RightKeyList), "Right");
    EXPECT_EQ(dialog.selectedText(SoundDriverList), "Quiet");
    EXPECT_TRUE(dialog.isChecked(HardwareSoundCheck)) << "the remembered box, not the driver's support";

    // Play without a change stores the same choices again.
    GameSettings settings = GameSettings::startUpValues();
    dialog.player = [](FakeDialog&) { return true; };
    ASSERT_TRUE(runOptionsDialog(dialog, hardware, settings, &remembered));
    // The settings began as start-up values, so they can equal the remembered ones only if each
    // differing choice went through the controls and back.
    EXPECT_EQ(settings, remembered);
}

// Vertex lighting stores both effects as false whatever their boxes show, so a remembered false
// does not mean that the player cleared them. The boxes are therefore filled in checked, ready for
// a switch to pixel lighting.
TEST(RememberedOptions, VertexLightingKeepsTheEffectsBoxesAsOnTheFirstRun)
{
    FakeHardware hardware;
    FakeDialog dialog;
    GameSettings remembered = rememberedChoices();
    remembered.pixelLighting = remembered.specular = remembered.glow = false;
    OptionsDialog(dialog, hardware, &remembered).fill();
    EXPECT_TRUE(dialog.isChecked(VertexLightingRadio));
    EXPECT_FALSE(dialog.isChecked(PixelLightingRadio));
    EXPECT_TRUE(dialog.isChecked(SpecularCheck));
    EXPECT_TRUE(dialog.isChecked(GlowCheck));
    EXPECT_FALSE(dialog.isEnabled(SpecularCheck));
    EXPECT_TRUE(dialog.isEnabled(PixelLightingRadio));
}

// Each choice falls back by itself: the resolution to the smallest mode, the lighting to vertex,
// the up key to "Up" and the driver to the first in the list.
TEST(RememberedOptions, WhatIsNoLongerOfferedFallsBackToTheFirstRunChoice)
{
    FakeHardware hardware;
    hardware.versions = {11, 14};  // no pixel shaders any more
    hardware.modes = {{640, 480, 60}, {800, 600, 60}};
    hardware.drivers = {"Loud", "Other"};  // "Quiet" is gone
    FakeDialog dialog;
    GameSettings remembered = rememberedChoices();
    // The remembered box goes together with its driver: once "Quiet" is gone, this false is
    // ignored and the support of "Loud" checks the box.
    remembered.hardwareSound = false;
    remembered.upKey = 999;  // no such key in the list
    OptionsDialog(dialog, hardware, &remembered).fill();
    EXPECT_EQ(dialog.selectedText(ResolutionList), "640 x 480   (60 Hz,     4:3)");
    EXPECT_TRUE(dialog.isChecked(VertexLightingRadio));
    EXPECT_FALSE(dialog.isEnabled(PixelLightingRadio));
    EXPECT_EQ(dialog.selectedText(UpKeyList), "Up");
    EXPECT_EQ(dialog.selectedText(SoundDriverList), "Loud");
    EXPECT_TRUE(dialog.isChecked(HardwareSoundCheck)) << "the first driver's own support";
}

}  // namespace
}  // namespace QEL
