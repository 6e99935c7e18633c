/*
 * Loads a font with FreeType and copies its rendered glyphs into plain coverage arrays. Each
 * FontFace owns a FreeType instance and one face, whose size is set once in the constructor.
 * FreeType gives metrics and advances in 64ths of a pixel, hence the shifts by 6.
 */
#include "tools/FontFace.h"

#include "tools/ContentError.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace QEL::tools {

struct FontFace::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

FontFace::FontFace(const std::string& path, int pixelHeight, int pixelWidth) : library_(std::make_unique<Library>())
{
    if (FT_Init_FreeType(&library_->library))
        throw ContentError("FreeType cannot start");
    if (FT_New_Face(library_->library, path.c_str(), 0, &library_->face)) {
        // The destructor does not run when the constructor throws, so the library is released
        // here.
        FT_Done_FreeType(library_->library);
        throw ContentError("cannot load the font " + path);
    }
    FT_Set_Pixel_Sizes(library_->face, FT_UInt(pixelWidth), FT_UInt(pixelHeight));
}

FontFace::~FontFace()
{
    // The face goes first: closing the library would destroy it too, and its handle would then be
    // stale.
    FT_Done_Face(library_->face);
    FT_Done_FreeType(library_->library);
}

int FontFace::ascender() const
{
    return int(library_->face->size->metrics.ascender >> 6);
}

int FontFace::descender() const
{
    // FreeType counts downwards as negative: -256 becomes 4 pixels.
    return int(-(library_->face->size->metrics.descender >> 6));
}

bool FontFace::hasGlyph(uint32_t codepoint) const
{
    // Index 0 is the font's missing-glyph picture. Code point 0 is what codePageToUnicode returns
    // for a byte without a character.
    return codepoint != 0 && FT_Get_Char_Index(library_->face, codepoint) != 0;
}

GlyphBitmap FontFace::render(uint32_t codepoint) const
{
    FT_Face face = library_->face;
    // A character the font lacks does not fail here but loads the missing-glyph picture; ask
    // hasGlyph first where that matters. The next load reuses the glyph slot, so the pixels are
    // copied out.
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER))
        throw ContentError("FreeType cannot render character " + std::to_string(codepoint));
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    GlyphBitmap glyph;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.advance = int(face->glyph->advance.x >> 6);
    glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.height));
    // Source rows are `pitch` bytes apart, which may exceed the width; the copy is packed tightly.
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)] =
                float(bitmap.buffer[y * bitmap.pitch + x]) / 255.0f;
    return glyph;
}

int FontFace::textWidth(const std::string& text) const
{
    int width = 0;
    for (unsigned char c : text)
        width += render(codePageToUnicode(c)).advance;
    return width;
}

uint32_t codePageToUnicode(uint8_t byte)
{
    static const uint16_t upper[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    if (byte < 0x20 || byte == 0x7F)
        return 0;
    // Outside this block a byte equals its code point: 0xE9 is U+00E9, while 0x80 is looked up as
    // U+20AC.
    if (byte >= 0x80 && byte < 0xA0)
        return upper[byte - 0x80];
    return byte;
}

}  // namespace QEL::tools
