// Texts and pictures drawn straight onto the screen: an overlay layer of their own for
// loops that draw without the World (the title menu, the loading screen), and texts
// centred across the screen (level titles, the pause screen, the loading line).
#pragma once

#include <memory>

namespace QEL {

class OverlayLayer;
class OverlayText;

// A layer whose own pass adds its pictures to the screen, without fog, culling, depth
// or lighting.
std::unique_ptr<OverlayLayer> makeScreenLayer(int capacity);

// One frame of the current device: black, with the layer drawn over it.
void presentOnBlack(OverlayLayer& layer);

// Lays the text out on the layer with each of its lines centred on x = 0.5; the text's
// own x is not used.
void layoutCentred(OverlayText& text, OverlayLayer& layer);

}  // namespace QEL
