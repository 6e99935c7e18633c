#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QEL::tools {

// A glyph's coverage (0..1 per pixel, row 0 at the top) and where it sits relative to
// the pen on the baseline.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0;  // pixels from the pen to the bitmap's left edge
    int top = 0;   // pixels from the baseline up to the bitmap's top row
    int advance = 0;
    std::vector<float> coverage;
};

// One scalable font at one pixel size, rendered with FreeType. A pixel width other than
// the height stretches the face sideways (0: the same as the height).
class FontFace {
public:
    FontFace(const std::string& path, int pixelHeight, int pixelWidth = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int ascender() const;   // pixels above the baseline
    int descender() const;  // pixels below the baseline (positive)
    bool hasGlyph(uint32_t codepoint) const;
    GlyphBitmap render(uint32_t codepoint) const;
    // Sum of the advances of a text of single-byte characters.
    int textWidth(const std::string& text) const;

private:
    struct Library;
    std::unique_ptr<Library> library_;
};

// The Unicode character of a byte of the Western European Windows code page, the
// character set the engine's glyph sheet and message texts use; 0 where the code page
// has no character.
uint32_t codePageToUnicode(uint8_t byte);

}  // namespace QEL::tools
