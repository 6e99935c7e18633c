// The player's figures in a level: deaths and the time played, in small text at the
// bottom-left corner, shown whether or not F3's frame times are.
#pragma once

#include <string>

#include "graphics/OverlayText.h"

namespace QEL {

class OverlayLayer;
class Pass;

class LevelStatusDisplay {
public:
    LevelStatusDisplay();

    // "Deaths 2   Time 1:05": whole seconds, minutes without a limit.
    static std::string describe(int deaths, float seconds);

    // Keeps the figures on the layer; the text is laid out again only when it changes or
    // the layer no longer holds it (a level's end empties the World's overlay).
    void show(int deaths, float seconds, Pass* glyphPass, OverlayLayer& layer);
    void hide();

    OverlayText text;
};

}  // namespace QEL
