// Texts and pictures drawn straight onto the screen: an overlay layer of their own for
// loops that draw without the World (the title menu, the loading screen), and texts
// centred across the screen (level titles, the pause screen, the loading line).
#pragma once

#include <cstdint>
#include <memory>

#include "core/Vector4.h"

namespace QEL {

struct OverlayElement;
class OverlayLayer;
class OverlayText;
class Pass;

// A layer whose own pass adds its pictures to the screen, without fog, culling, depth
// or lighting.
std::unique_ptr<OverlayLayer> makeScreenLayer(int capacity);

// One frame of the current device: black, with the layer drawn over it.
void presentOnBlack(OverlayLayer& layer);

// Makes the quad cover the whole screen in one colour, drawn in `order` with `pass`; it
// still has to be added to a layer.
void coverScreen(OverlayElement& quad, const Vector4& colour, int32_t order, Pass* pass);

// Lays the text out on the layer with each of its lines centred on x = 0.5; the text's
// own x is not used.
void layoutCentred(OverlayText& text, OverlayLayer& layer);

}  // namespace QEL
