/*
 * Puts the player's starting choices into a dialog and turns the controls' final state back into
 * settings. runOptionsDialog fills the controls, lets the dialog run with onCommand as its
 * handler, and calls read only when the dialog is confirmed. The resolution and key lists hold
 * plain texts: read turns an item's position back into a display mode or key code, so filling and
 * reading must use the same order.
 */
#include "game/options/OptionsDialog.h"

#include "game/options/KeyList.h"
#include "game/options/ResolutionList.h"
#include "platform/ui/OptionsControls.h"

#include <algorithm>

namespace QEL {

namespace {

using namespace ui;

constexpr int minimumPixelShaderVersion = 20;
constexpr std::size_t maximumDriverNameLength = 255;

// fillKeys and read both walk the table of these, so a further key needs one row there and its
// list control.
struct KeyBinding {
    int list;
    int preselectedItem;
    std::int32_t GameSettings::*key;
};

constexpr KeyBinding keyBindings[] = {
    {JumpKeyList, keyItemA, &GameSettings::jumpKey},    {UpKeyList, keyItemUp, &GameSettings::upKey},
    {DownKeyList, keyItemDown, &GameSettings::downKey}, {RightKeyList, keyItemRight, &GameSettings::rightKey},
    {LeftKeyList, keyItemLeft, &GameSettings::leftKey},
};

}  // namespace

// Holds references and a plain pointer, so the dialog, the hardware and the remembered settings
// must outlive this object.
OptionsDialog::OptionsDialog(ui::Dialog& dialog, const OptionsHardware& hardware, const GameSettings* remembered)
    : dialog(dialog), hardware(hardware), remembered(remembered)
{}

void OptionsDialog::fill()
{
    fillLighting();
    fillKeys();
    fillResolutions();
    fillSound();
}

void OptionsDialog::fillLighting()
{
    // Effects stored with vertex lighting are off whatever their boxes showed; their
    // boxes then keep the first-run check marks.
    const bool rememberedEffects = remembered && remembered->pixelLighting;
    dialog.setChecked(SpecularCheck, rememberedEffects ? remembered->specular : true);
    dialog.setChecked(GlowCheck, rememberedEffects ? remembered->glow : true);
    const bool pixelShaders = hardware.shaderVersions().pixel >= minimumPixelShaderVersion;
    // A first run on a renderer that draws on the CPU starts smooth; a remembered choice wins.
    const bool firstChoice = !hardware.drawsOnCpu();
    // Remembered pixel lighting does not survive a renderer below the minimum shader version: the
    // vertex radio button is checked instead, and the pixel one is disabled below.
    const bool pixelLighting = pixelShaders && (remembered ? remembered->pixelLighting : firstChoice);
    dialog.setChecked(pixelLighting ? PixelLightingRadio : VertexLightingRadio, true);
    enableEffects(pixelLighting);
    if (!pixelShaders) {
        dialog.setEnabled(PixelLightingRadio, false);
    }
}

void OptionsDialog::fillKeys()
{
    for (const KeyBinding& binding : keyBindings) {
        dialog.setItems(binding.list, keyListItems());
        // A remembered code that the list does not offer gives -1 and falls back to the
        // preselected item, as on a first run.
        const int rememberedItem = remembered ? keyItemOfCode(remembered->*binding.key) : -1;
        dialog.select(binding.list, rememberedItem >= 0 ? rememberedItem : binding.preselectedItem);
    }
}

void OptionsDialog::fillResolutions()
{
    const std::vector<OptionsHardware::DisplayMode> modes = hardware.displayModes();
    std::vector<std::string> texts;
    for (const OptionsHardware::DisplayMode& mode : modes) {
        texts.push_back(displayModeText(mode));
    }
    dialog.setItems(ResolutionList, texts);
    // Without remembered settings no mode matches, and a size that is gone ends the same way:
    // preselectedMode chooses.
    const auto rememberedMode = std::find_if(modes.begin(), modes.end(), [this](const auto& mode) {
        return remembered && mode.width == remembered->width && mode.height == remembered->height;
    });
    dialog.select(ResolutionList, rememberedMode != modes.end() ? static_cast<int>(rememberedMode - modes.begin())
                                                                : preselectedMode(modes));
}

void OptionsDialog::fillSound()
{
    const std::vector<std::string> drivers = hardware.soundDrivers();
    dialog.setItems(SoundDriverList, drivers);
    if (drivers.empty()) {
        // Nothing to switch on: sound will run on the default driver without hardware.
        dialog.setChecked(HardwareSoundCheck, false);
        dialog.setEnabled(HardwareSoundCheck, false);
        return;
    }
    // The remembered hardware switch belongs to the remembered driver; when that driver is gone,
    // the first one is taken together with what the hardware reports for it.
    const auto rememberedDriver =
        remembered ? std::find(drivers.begin(), drivers.end(), remembered->soundDriver) : drivers.end();
    if (rememberedDriver != drivers.end()) {
        dialog.select(SoundDriverList, static_cast<int>(rememberedDriver - drivers.begin()));
        dialog.setChecked(HardwareSoundCheck, remembered->hardwareSound);
        return;
    }
    dialog.select(SoundDriverList, 0);
    dialog.setChecked(HardwareSoundCheck, hardware.hasHardwareSupport(drivers.front()));
}

void OptionsDialog::onCommand(int control)
{
    if (control == VertexLightingRadio) {
        enableEffects(false);
    } else if (control == PixelLightingRadio) {
        enableEffects(true);
    }
}

void OptionsDialog::enableEffects(bool enabled)
{
    dialog.setEnabled(SpecularCheck, enabled);
    dialog.setEnabled(GlowCheck, enabled);
}

void OptionsDialog::read(GameSettings& settings) const
{
    // The list is asked for again, so its order must not have changed since fillResolutions; item
    // 2 of the dialog is taken as modes[2].
    const std::vector<OptionsHardware::DisplayMode> modes = hardware.displayModes();
    const int mode = dialog.selectedItem(ResolutionList);
    if (mode >= 0 && mode < static_cast<int>(modes.size())) {
        settings.width = modes[mode].width;
        settings.height = modes[mode].height;
    }
    settings.pixelLighting = dialog.isChecked(PixelLightingRadio);
    // A disabled box can still be checked, so the lighting choice has the last word: Specular
    // checked with vertex lighting is stored as false.
    settings.specular = dialog.isChecked(SpecularCheck) && settings.pixelLighting;
    settings.glow = dialog.isChecked(GlowCheck) && settings.pixelLighting;
    settings.soundDriver = dialog.selectedText(SoundDriverList).substr(0, maximumDriverNameLength);
    settings.hardwareSound = dialog.isChecked(HardwareSoundCheck);
    for (const KeyBinding& binding : keyBindings) {
        settings.*binding.key = keyCodeOfItem(dialog.selectedItem(binding.list));
    }
}

bool runOptionsDialog(ui::Dialog& dialog, const OptionsHardware& hardware, GameSettings& settings,
                      const GameSettings* remembered)
{
    OptionsDialog options(dialog, hardware, remembered);
    options.fill();
    if (!dialog.run([&options](int control) { options.onCommand(control); })) {
        return false;
    }
    // Read into a copy first, so an exception on the way leaves the caller's settings untouched.
    GameSettings chosen = settings;
    options.read(chosen);
    settings = chosen;
    return true;
}

}  // namespace QEL
