#pragma once

#include <string>

#include "graphics/Pass.h"
#include "graphics/TextureObject.h"

namespace QEL {

// A pass that owns the image its texture stage shows.
class TexturedOverlayPass : public Pass {
public:
    TextureObject image;
};

// The passes the game's overlays are drawn with, made through the current device; the
// caller owns the result.

// Modulates the image in `imageFile` with the element colour; with alphaBlend the picture
// is blended by its alpha, otherwise added to the screen.
Pass* createTexturedOverlayPass(const std::string& imageFile, bool alphaBlend);

// Untextured: the element's colour and alpha pass unchanged, blended by alpha (fades and
// message panels).
Pass* createPlainOverlayPass();

}  // namespace QEL
