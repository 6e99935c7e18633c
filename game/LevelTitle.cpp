#include "game/LevelTitle.h"

#include <algorithm>

#include "game/ScreenText.h"
#include "game/Explosion.h"
#include "graphics/OverlayLayer.h"
#include "graphics/OverlayPasses.h"
#include "graphics/Pass.h"
#include "world/World.h"

namespace QEL {

namespace {

// Over the level's fade-in (4) and under the message panels (9); below the ninja, whom
// the camera keeps at the centre, and clear of a message panel at the top.
constexpr int32_t BlackoutOrder = 5;
constexpr int32_t TextOrder = 6;
constexpr Vector4 TitleColour{1, 0.88f, 0.6f, 1};

}  // namespace

LevelTitle::LevelTitle(std::string numberText, std::string nameText)
{
    number.text = std::move(numberText);
    number.height = 0.045f;
    number.y = 0.64f;
    name.text = std::move(nameText);
    name.height = 0.08f;
    name.spacing = -0.2f;
    name.y = 0.7f;
    for (OverlayText* text : {&number, &name}) {
        text->order = TextOrder;
        text->colour = TitleColour;
    }
}

LevelTitle::~LevelTitle()
{
    hide();
}

Entity* LevelTitle::create()
{
    return new LevelTitle(number.text, name.text);
}
void LevelTitle::beginFrame() {}
std::string LevelTitle::getName()
{
    return "LevelTitle";
}

void LevelTitle::onCreate()
{
    if (!blackoutPass)
        blackoutPass.reset(createPlainOverlayPass());
    coverScreen(blackout, {0, 0, 0, 1}, BlackoutOrder, blackoutPass.get());
    world->overlay->add(&blackout);
    for (OverlayText* text : {&number, &name}) {
        text->glyphPass = glyphMaterial(*world);
        layoutCentred(*text, *world->overlay);
    }
}

void LevelTitle::update(float)
{
    world->overlay->remove(&blackout);
    setBrightness(std::clamp((ShownSeconds + FadeSeconds - age) / FadeSeconds, 0.0f, 1.0f));
    if (age >= ShownSeconds + FadeSeconds)
        requestRemoval();
}

// The glyphs are added to the screen: darker glyphs show less.
void LevelTitle::setBrightness(float brightness)
{
    const Vector4 colour{TitleColour.x * brightness, TitleColour.y * brightness, TitleColour.z * brightness, 1};
    for (OverlayText* text : {&number, &name})
        for (OverlayElement& glyph : text->glyphs)
            glyph.colour = colour;
}

void LevelTitle::onRemove()
{
    hide();
}

void LevelTitle::hide()
{
    if (blackout.owner != nullptr)
        blackout.owner->remove(&blackout);
    number.clearGlyphs();
    name.clearGlyphs();
}

}  // namespace QEL
