/*
 * Formats the death count and time into one line and lays it out only when needed. show() can be
 * called every frame: it builds the new line, compares it with the one on the layer, and usually
 * stops there.
 */
#include "game/LevelStatusDisplay.h"

#include <cmath>
#include <cstdio>

namespace QEL {

namespace {

constexpr float TextHeight = 0.028f;
constexpr float TextSpacing = -0.2f;  // a little closer than the glyph cells, as the messages
constexpr int32_t TextOrder = 3;      // part of the level picture: under its fades
constexpr Vector4 TextColour{0.9f, 0.9f, 0.9f, 1};

}  // namespace

LevelStatusDisplay::LevelStatusDisplay()
{
    text.height = TextHeight;
    text.spacing = TextSpacing;
    text.order = TextOrder;
    text.colour = TextColour;
    text.x = 0.01f;
    // Places the top of the line at 0.962, leaving the same 0.01 margin below it as at the left.
    text.y = 1 - 0.01f - TextHeight;
}

std::string LevelStatusDisplay::describe(int deaths, float seconds)
{
    // Rounds down, so 65.9 seconds still reads 1:05.
    const long whole = std::lround(std::floor(seconds));
    char line[64];
    std::snprintf(line, sizeof line, "Deaths %d   Time %ld:%02ld", deaths, whole / 60, whole % 60);
    return line;
}

void LevelStatusDisplay::show(int deaths, float seconds, Pass* glyphPass, OverlayLayer& layer)
{
    std::string shown = describe(deaths, seconds);
    const bool onLayer = !text.glyphs.empty() && text.glyphs.front().owner == &layer;
    // A different glyphPass alone does not cause a new layout; it is taken up with the next one.
    if (onLayer && shown == text.text)
        return;
    text.text = std::move(shown);
    text.glyphPass = glyphPass;
    text.layout(layer);
}

void LevelStatusDisplay::hide()
{
    text.clearGlyphs();
}

}  // namespace QEL
