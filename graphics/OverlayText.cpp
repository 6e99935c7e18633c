/*
 * Turns a string with control characters into one overlay element per printed character and hands
 * them to a layer. The text owns the glyphs while the layer only points to them, so old glyphs
 * leave their layer before they are destroyed.
 */
#include "graphics/OverlayText.h"

#include <algorithm>

#include "graphics/BackBufferSize.h"
#include "graphics/OverlayLayer.h"

namespace QEL {

namespace {

constexpr char Bell = 7;
constexpr char Tab = 9;
constexpr char LineFeed = 10;
constexpr char Space = 32;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

void OverlayText::layout(OverlayLayer& layer)
{
    clearGlyphs();
    const BackBufferSize& screen = backBufferSize();
    // On an 800 x 400 screen a height of 0.1 gives a width of 0.05, which is 40 pixels each way.
    float width = height / (screen.width / screen.height);  // square cells in pixels
    float advance = (spacing + 1) * width;
    float penX = x, penY = y;
    int column = 0, tabWidth = 4;

    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == Space) {
            penX += advance;
            column += 2;
        } else if (c == Tab) {
            // Goes to the next multiple of the tab width: with width 4, column 5 moves to 8, and
            // column 8 moves a full stop to 12.
            column += tabWidth - column % tabWidth;
            penX = width * static_cast<float>(column);
            column += 1;
        } else if (c == LineFeed) {
            penX = x;
            penY += height;
            column = 0;
        } else if (c == Bell) {
            // The bell always takes the two bytes after it; they set the tab width only
            // when both are digits, and a width of 0 counts as 1.
            if (i + 2 < text.size() && isDigit(text[i + 1]) && isDigit(text[i + 2]))
                tabWidth = std::max(10 * (text[i + 1] - '0') + (text[i + 2] - '0'), 1);
            // The loop's own step passes the bell itself, so three bytes are consumed; near the
            // end of the text this overshoots and the loop simply ends.
            i += 2;
        } else {
            OverlayElement& glyph = glyphs.emplace_back();
            glyph.setRect(penX, penY, penX + width, penY + height);
            glyph.setGlyph(static_cast<unsigned char>(c));
            glyph.order = order;
            glyph.colour = colour;
            glyph.pass = glyphPass;
            penX += advance;
            column += 1;
        }
    }
    // The layer stores these addresses, so they are taken only once the container has stopped
    // growing.
    for (OverlayElement& glyph : glyphs)
        layer.add(&glyph);
}

void OverlayText::clearGlyphs()
{
    // A glyph's owner is null when its layer was destroyed first, and there is then nothing to
    // leave.
    for (OverlayElement& glyph : glyphs)
        if (glyph.owner != nullptr)
            glyph.owner->remove(&glyph);
    glyphs.clear();
}

}  // namespace QEL
