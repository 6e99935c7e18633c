#pragma once
// The options dialog's logic: fills the dialog from what the device and the sound system
// report, keeps "Specular" and "Glow" usable only with pixel lighting, and reads the
// player's choices into GameSettings. Runs before the device window and sound start.

#include "game/GameSettings.h"
#include "game/options/OptionsHardware.h"
#include "platform/ui/Dialog.h"

namespace QEL {

class OptionsDialog {
public:
    // `remembered`: the choices of an earlier Play, preselected wherever the hardware still
    // offers them; null for the first-run choices.
    OptionsDialog(ui::Dialog& dialog, const OptionsHardware& hardware, const GameSettings* remembered = nullptr);

    void fill();
    void onCommand(int control);
    // Writes the choices into settings; fields without a choice to read keep their values.
    void read(GameSettings& settings) const;

private:
    void fillLighting();
    void fillKeys();
    void fillResolutions();
    void fillSound();
    void enableEffects(bool enabled);

    ui::Dialog& dialog;
    const OptionsHardware& hardware;
    const GameSettings* remembered;
};

// Shows the dialog until the player leaves it. True for "Play", with settings updated;
// false for "Exit" or the close box, with settings unchanged.
bool runOptionsDialog(ui::Dialog& dialog, const OptionsHardware& hardware, GameSettings& settings,
                      const GameSettings* remembered = nullptr);

// The same in the GTK options window, starting from the choices saved in the options file
// (OptionsFile.h) and saving the new ones on "Play".
bool runOptionsDialog(const OptionsHardware& hardware, GameSettings& settings);

}  // namespace QEL
