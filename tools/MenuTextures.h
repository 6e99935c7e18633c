#pragma once

#include "tools/Image.h"
#include "tools/Recipe.h"

#include <string>
#include <vector>

namespace QEL::tools {

// Title-menu pictures and the engine's glyph sheet. Fonts are looked up by file name
// in the given font folder.
//
// bar: the glowing band behind the chosen menu entry (added to the screen).
//   Lines: size <w> <h>; levels <n>; colour <position> <#c>.
Image menuBar(const std::vector<RecipeLine>& recipe);

// border: an alpha-blended frame over the whole screen: darkened edges and a thin
// bright line a little inside them. Lines: size; levels; shade <#c>; line <#c>
// inset= width=.
Image menuBorder(const std::vector<RecipeLine>& recipe);

// picture: a word in large letters with a soft glow, on black (added to the screen).
//   Lines: size <w> <h>; font <file>; text "<words>"; fill= (text height as a share of
//   the picture height); colour <position> <#c> (top to bottom); glow <#c> radius=.
Image textPicture(const std::vector<RecipeLine>& recipe, const std::string& fontFolder);

// glyphs: the 16 × 16 sheet of the code page's 256 characters, character c in cell
// (c mod 16, c div 16) counted from the top left, white on black with as many grey
// levels as given, on one baseline. Every glyph keeps clear of a band `padding` pixels wide
// inside its cell's edges; a font too large for that fails rather than being cut.
//   Lines: size; font <file>; pixels <font pixel height>; padding <n>; levels <n>.
Image glyphSheet(const std::vector<RecipeLine>& recipe, const std::string& fontFolder);

}  // namespace QEL::tools
