#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Vector4.h"
#include "graphics/OverlayElement.h"

namespace QEL {

class OverlayLayer;
class Pass;

// A string laid out as one overlay element per character from a 16 x 16 glyph sheet.
// Space advances one cell, tab moves to the next tab stop, line feed starts a new line,
// and bell (7) followed by two decimal digits sets the tab width.
class OverlayText {
public:
    OverlayText() = default;
    OverlayText(const OverlayText&) = delete;
    OverlayText& operator=(const OverlayText&) = delete;
    ~OverlayText() { clearGlyphs(); }

    // Replaces any earlier glyphs with a new layout and adds them to the layer.
    void layout(OverlayLayer& layer);
    // Takes the glyphs out of their layer and drops them: the text disappears.
    void clearGlyphs();

    std::vector<OverlayElement> glyphs;
    Vector4 colour{1, 1, 1, 1};
    float height = 0;  // character height in screen units
    int32_t order = 0;
    float x = 0;  // top-left corner of the first character
    float y = 0;
    std::string text;
    float spacing = 0;          // extra advance per character, as a fraction of its width
    Pass* glyphPass = nullptr;  // not owned
};

}  // namespace QEL
