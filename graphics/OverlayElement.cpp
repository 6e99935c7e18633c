/*
 * Picks an element's glyph cell and turns its rectangle, colour and texture range into four
 * vertices.
 */
#include "graphics/OverlayElement.h"

#include "core/MathUtil.h"

namespace QEL {

namespace {
constexpr float GlyphCell = 0.0625f;  // 1/16 of the sheet
}

void OverlayElement::setGlyph(unsigned char c)
{
    // The glyph sheet holds 16 characters a row.
    const int column = c % 16, row = c / 16;
    // Code 65 lies in column 1, row 4, so its cell starts at (0.0625, 0.25).
    float s0 = static_cast<float>(column) * GlyphCell;
    float t0 = static_cast<float>(row) * GlyphCell;
    setUv(s0, t0, s0 + GlyphCell, t0 + GlyphCell);
}

void OverlayElement::writeQuad(QuadVertex (&vertices)[4]) const
{
    uint32_t packed = toArgb(colour);
    // Each side keeps its own texture edge, so a range with t0 above t1 shows the picture upside
    // down.
    vertices[0] = {{rect.x0, rect.y0, 0}, packed, uvRect.s0, uvRect.t0};
    vertices[1] = {{rect.x0, rect.y1, 0}, packed, uvRect.s0, uvRect.t1};
    vertices[2] = {{rect.x1, rect.y1, 0}, packed, uvRect.s1, uvRect.t1};
    vertices[3] = {{rect.x1, rect.y0, 0}, packed, uvRect.s1, uvRect.t0};
}

}  // namespace QEL
