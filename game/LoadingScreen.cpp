/*
 * Owns a glyph pass and a layer of its own, so text can be drawn before a World exists. Each
 * show() replaces the line and presents a single frame; nothing redraws it in between. The glyph
 * sheet's path is relative, so the data folder must be current before construction.
 */
#include "game/LoadingScreen.h"

#include "game/ScreenText.h"
#include "graphics/OverlayLayer.h"
#include "graphics/OverlayPasses.h"
#include "graphics/Pass.h"

namespace QEL {

namespace {

constexpr int LayerCapacity = 64;
constexpr Vector4 TextColour{0.75f, 0.75f, 0.75f, 1};

}  // namespace

LoadingScreen::LoadingScreen()
    : glyphPass(createTexturedOverlayPass("assets/text.qel.texture", false)), layer(makeScreenLayer(LayerCapacity))
{
    text.height = 0.035f;
    text.y = 0.6f;
    text.colour = TextColour;
    text.glyphPass = glyphPass.get();
}

// The glyphs leave the layer before it goes.
LoadingScreen::~LoadingScreen()
{
    text.clearGlyphs();
}

void LoadingScreen::show(const std::string& line)
{
    text.text = line;
    layoutCentred(text, *layer);
    presentOnBlack(*layer);
}

}  // namespace QEL
