// What the game's window shows from its first frame until the title menu: black, with a
// line saying what is being loaded. Drawn straight through the current device, so it
// needs nothing that is still loading but the glyph sheet.
#pragma once

#include <memory>
#include <string>

#include "graphics/OverlayText.h"

namespace QEL {

class OverlayLayer;
class Pass;

class LoadingScreen {
public:
    LoadingScreen();
    ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    // Presents a black frame with the line centred below the middle of the screen.
    void show(const std::string& line);

    OverlayText text;

private:
    std::unique_ptr<Pass> glyphPass;
    std::unique_ptr<OverlayLayer> layer;
};

}  // namespace QEL
