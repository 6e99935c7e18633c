#include "game/options/OptionsDialog.h"

#include "game/options/KeyList.h"
#include "game/options/ResolutionList.h"
#include "platform/ui/OptionsControls.h"

namespace QEL {

namespace {

using namespace ui;

constexpr int minimumPixelShaderVersion = 20;
constexpr std::size_t maximumDriverNameLength = 255;

struct KeyBinding {
    int list;
    int preselectedItem;
    std::int32_t GameSettings::*key;
};

constexpr KeyBinding keyBindings[] = {
    {JumpKeyList, keyItemA, &GameSettings::jumpKey},
    {UpKeyList, keyItemUp, &GameSettings::upKey},
    {DownKeyList, keyItemDown, &GameSettings::downKey},
    {RightKeyList, keyItemRight, &GameSettings::rightKey},
    {LeftKeyList, keyItemLeft, &GameSettings::leftKey},
};

} // namespace

OptionsDialog::OptionsDialog(ui::Dialog& dialog, const OptionsHardware& hardware) : dialog(dialog), hardware(hardware)
{
}

void OptionsDialog::fill()
{
    fillLighting();
    fillKeys();
    fillResolutions();
    fillSound();
}

void OptionsDialog::fillLighting()
{
    dialog.setChecked(SpecularCheck, true);
    dialog.setChecked(GlowCheck, true);
    const bool pixelShaders = hardware.shaderVersions().pixel >= minimumPixelShaderVersion;
    dialog.setChecked(pixelShaders ? PixelLightingRadio : VertexLightingRadio, true);
    enableEffects(pixelShaders);
    if (!pixelShaders) {
        dialog.setEnabled(PixelLightingRadio, false);
    }
}

void OptionsDialog::fillKeys()
{
    for (const KeyBinding& binding : keyBindings) {
        dialog.setItems(binding.list, keyListItems());
        dialog.select(binding.list, binding.preselectedItem);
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
    dialog.select(ResolutionList, preselectedMode(modes));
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
    const std::vector<OptionsHardware::DisplayMode> modes = hardware.displayModes();
    const int mode = dialog.selectedItem(ResolutionList);
    if (mode >= 0 && mode < static_cast<int>(modes.size())) {
        settings.width = modes[mode].width;
        settings.height = modes[mode].height;
    }
    settings.pixelLighting = dialog.isChecked(PixelLightingRadio);
    settings.specular = dialog.isChecked(SpecularCheck) && settings.pixelLighting;
    settings.glow = dialog.isChecked(GlowCheck) && settings.pixelLighting;
    settings.soundDriver = dialog.selectedText(SoundDriverList).substr(0, maximumDriverNameLength);
    settings.hardwareSound = dialog.isChecked(HardwareSoundCheck);
    for (const KeyBinding& binding : keyBindings) {
        settings.*binding.key = keyCodeOfItem(dialog.selectedItem(binding.list));
    }
}

bool runOptionsDialog(ui::Dialog& dialog, const OptionsHardware& hardware, GameSettings& settings)
{
    OptionsDialog options(dialog, hardware);
    options.fill();
    if (!dialog.run([&options](int control) { options.onCommand(control); })) {
        return false;
    }
    GameSettings chosen = settings;
    options.read(chosen);
    settings = chosen;
    return true;
}

} // namespace QEL
