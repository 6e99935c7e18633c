/*
 * Keeps a translucent black quad and two texts ready and puts them on the World's overlay while
 * the level is paused. The constructor only prepares them; show(true) adds the quad and lays out
 * the texts, and both show(false) and the destructor go through hide(). The World must outlive the
 * screen, whose elements sit on its layer.
 */
#include "game/PauseScreen.h"

#include "game/ScreenText.h"
#include "game/Explosion.h"
#include "game/GameSettings.h"
#include "graphics/OverlayLayer.h"
#include "graphics/OverlayPasses.h"
#include "graphics/Pass.h"
#include "world/World.h"

namespace QEL {

namespace {

// Over the level's fades, message panels and texts.
constexpr int32_t DimOrder = 11;
constexpr int32_t TextOrder = 12;
constexpr Vector4 DimColour{0, 0, 0, 0.6f};

}  // namespace

void leaveOutPlayerKeys(std::vector<int>& pauseKeys, const GameSettings& settings)
{
    std::erase_if(pauseKeys, [&settings](int key) {
        return key == settings.jumpKey || key == settings.leftKey || key == settings.rightKey;
    });
}

PauseScreen::PauseScreen(World& world) : world(world), dimPass(createPlainOverlayPass())
{
    coverScreen(dim, DimColour, DimOrder, dimPass.get());
    heading.text = "Paused";
    heading.height = 0.07f;
    heading.y = 0.36f;
    keys.text = "P, Pause or Start: resume\nEscape or Back: title menu";
    keys.height = 0.035f;
    keys.spacing = -0.25f;
    keys.y = 0.5f;
    for (OverlayText* text : {&heading, &keys})
        text->order = TextOrder;
}

PauseScreen::~PauseScreen()
{
    hide();
}

void PauseScreen::show(bool paused)
{
    if (!paused) {
        hide();
        return;
    }
    world.overlay->add(&dim);
    for (OverlayText* text : {&heading, &keys}) {
        text->glyphPass = glyphMaterial(world);
        layoutCentred(*text, *world.overlay);
    }
}

void PauseScreen::hide()
{
    // hide() also runs when nothing is shown, as in the destructor after a resume, so the quad is
    // taken off only while a layer owns it.
    if (dim.owner != nullptr)
        dim.owner->remove(&dim);
    heading.clearGlyphs();
    keys.clearGlyphs();
}

}  // namespace QEL
