#pragma once
// The resolution list of the options dialog: one text per display mode and the mode
// chosen before the player picks one.

#include "game/options/OptionsHardware.h"

#include <string>
#include <vector>

namespace QEL {

// For example "1280 x 720   (60 Hz,     16:9)"; a mode without a known aspect ratio
// ends right after "Hz)", one without a refresh rate (0) leaves the rate out:
// "640 x 480   (4:3)".
std::string displayModeText(const OptionsHardware::DisplayMode& mode);

// The last mode at most 480 pixels high; failing that the smallest mode; -1 for no modes.
int preselectedMode(const std::vector<OptionsHardware::DisplayMode>& modes);

}  // namespace QEL
