/*
 * Paints menu images and a glyph sheet from recipe lines. Each painter first checks the recipe's
 * keywords and reads its settings, then works out the pixels one by one. The bar and the border
 * are formulas over coordinates from -1 to 1, while the text picture and the sheet stamp rendered
 * glyphs into a coverage buffer and colour that afterwards. All but the text picture round their
 * values to the number of levels the recipe gives.
 */
#include "tools/MenuTextures.h"

#include "tools/ColourRamp.h"
#include "tools/ContentError.h"
#include "tools/FontFace.h"
#include "tools/Noise.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace QEL::tools {

namespace {

// A size line with a single number gives a square image.
Image sizedImage(const std::vector<RecipeLine>& recipe)
{
    const RecipeLine& size = requireLine(recipe, "size");
    int width = int(size.wordNumber(1));
    return Image(width, size.words.size() > 2 ? int(size.wordNumber(2)) : width);
}

// Rounds a 0..1 value to one of `levels` steps; palette images stay within 256 colours.
float quantise(float value, int levels)
{
    // There are levels - 1 intervals, so 0 and 1 are both exact steps: with 5 levels, 0.6 becomes
    // round(2.4) / 4 = 0.5.
    return std::round(std::clamp(value, 0.0f, 1.0f) * float(levels - 1)) / float(levels - 1);
}

int levelsOf(const std::vector<RecipeLine>& recipe)
{
    const RecipeLine& line = requireLine(recipe, "levels");
    int levels = int(line.wordNumber(1));
    // A single level would make quantise divide by zero.
    if (levels < 2 || levels > 256)
        line.fail("levels must lie in 2..256");
    return levels;
}

std::string fontPath(const std::vector<RecipeLine>& recipe, const std::string& fontFolder)
{
    return fontFolder + "/" + requireLine(recipe, "font").word(1);
}

// Draws a glyph's coverage into a buffer with the pen at (penX, baseline).
void stamp(std::vector<float>& buffer, int width, int height, const GlyphBitmap& glyph, int penX, int baseline)
{
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            // glyph.top counts upwards from the baseline to the glyph's first row, while buffer
            // rows count downwards: with baseline 20 and top 12 the first row lands on row 8.
            int tx = penX + glyph.left + x, ty = baseline - glyph.top + y;
            if (tx < 0 || ty < 0 || tx >= width || ty >= height)
                continue;
            float& target = buffer[size_t(ty) * size_t(width) + size_t(tx)];
            // Keeping the larger value lets neighbouring glyphs overlap without adding up or
            // wiping each other out.
            target = std::max(target, glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)]);
        }
}

// Three box blurs in each direction approximate a Gaussian of about the given radius.
std::vector<float> blurred(std::vector<float> values, int width, int height, int radius)
{
    std::vector<float> temp(values.size());
    auto pass = [&](bool horizontal) {
        int length = horizontal ? width : height, lines = horizontal ? height : width;
        for (int line = 0; line < lines; ++line)
            for (int i = 0; i < length; ++i) {
                float sum = 0.0f;
                for (int k = -radius; k <= radius; ++k) {
                    // Clamping repeats the edge pixel, so there are 2 * radius + 1 samples
                    // everywhere and an even area keeps its value right up to the border.
                    int j = std::clamp(i + k, 0, length - 1);
                    sum += horizontal ? values[size_t(line) * size_t(width) + size_t(j)]
                                      : values[size_t(j) * size_t(width) + size_t(line)];
                }
                (horizontal ? temp[size_t(line) * size_t(width) + size_t(i)]
                            : temp[size_t(i) * size_t(width) + size_t(line)]) = sum / float(2 * radius + 1);
            }
        // values now holds the finished pass. temp holds the previous one, which the next pass
        // overwrites completely.
        values.swap(temp);
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
    return values;
}

// A rendered glyph with its code page number, which later decides both its cell and its padding.
struct SheetGlyph {
    int code = 0;
    GlyphBitmap bitmap;
};

// The code page's characters that the font draws with ink.
std::vector<SheetGlyph> codePageGlyphs(const FontFace& font)
{
    std::vector<SheetGlyph> glyphs;
    for (int c = 0; c < 256; ++c) {
        uint32_t codepoint = codePageToUnicode(uint8_t(c));
        if (!font.hasGlyph(codepoint))
            continue;
        GlyphBitmap bitmap = font.render(codepoint);
        // Characters without ink, such as a space, are left out, so their cells stay at zero.
        if (bitmap.width > 0 && bitmap.height > 0)
            glyphs.push_back({c, std::move(bitmap)});
    }
    return glyphs;
}

// Covers the plain ASCII ranges only. Accented letters count as other characters, so glyphSheet
// may shrink them.
bool isLetterOrDigit(int code)
{
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

// A glyph sheet's cell: glyphs stand on one baseline with their ink centred across the
// cell (the engine lays text out with one advance for all, so a glyph drawn off centre,
// like a j, would leave a hole beside it), inside a blank band along the edges. Letters
// and digits may come closer to the edges than other characters, whose full-width
// strokes (an underscore) would smudge the neighbouring cell.
struct GlyphCell {
    int cell = 0, letterPadding = 0, otherPadding = 0, baseline = 0;

    // stamp adds glyph.left back, so the ink itself ends up centred. In a 32-pixel cell, a glyph
    // 10 wide with left 2 gets pen 9 and covers columns 11 to 20.
    int pen(const GlyphBitmap& glyph) const { return (cell - glyph.width) / 2 - glyph.left; }

    // Tests the ink box on all four sides. The baseline must be set first, as the vertical test
    // depends on it. An odd spare pixel goes to the right: a glyph 9 wide in a 32-pixel cell has
    // 11 free columns on the left and 12 on the right.
    bool holds(const GlyphBitmap& glyph, int code) const
    {
        int padding = isLetterOrDigit(code) ? letterPadding : otherPadding;
        int left = pen(glyph) + glyph.left, top = baseline - glyph.top;
        return left >= padding && left + glyph.width <= cell - padding && top >= padding &&
               top + glyph.height <= cell - padding;
    }
};

// The sheet's face at its size and, made on demand, at the smaller sizes that glyphs
// too big for a cell (accented capitals, brackets) are drawn at, keeping its width
// to height ratio.
struct SheetFonts {
    std::string path;
    int pixels = 0, width = 0;
    std::map<int, std::unique_ptr<FontFace>> faces;

    const FontFace& at(int size)
    {
        // A new size starts as an empty pointer and is filled below; later calls reuse the face.
        // The returned reference stays valid while further sizes are added, because the map owns
        // each face through its own pointer.
        std::unique_ptr<FontFace>& face = faces[size];
        if (!face)
            face = std::make_unique<FontFace>(path, size, std::max(1, width * size / pixels));
        return *face;
    }

    // Starts one size below the sheet's own, which the caller has already found too big. Each try
    // is measured against the same baseline, so a shrunken glyph still stands on the line of the
    // others.
    GlyphBitmap largestFitting(int code, const GlyphCell& frame)
    {
        for (int size = pixels - 1; size > 1; --size) {
            GlyphBitmap glyph = at(size).render(codePageToUnicode(uint8_t(code)));
            if (frame.holds(glyph, code))
                return glyph;
        }
        throw ContentError("character " + std::to_string(code) + " does not fit its cell at any size");
    }
};

}  // namespace

Image menuBar(const std::vector<RecipeLine>& recipe)
{
    allowKeywords(recipe, {"kind", "size", "levels", "colour"});
    Image image = sizedImage(recipe);
    ColourRamp ramp = rampOf(recipe, "colour");
    int levels = levelsOf(recipe);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Maps pixel centres to -1..1 with 0 in the middle of the image: four pixels give
            // -0.75, -0.25, 0.25 and 0.75.
            float px = (float(x) + 0.5f) / float(image.width()) * 2.0f - 1.0f;
            float py = (float(y) + 0.5f) / float(image.height()) * 2.0f - 1.0f;
            // The exponential fades the band above and below its middle line; half way to the
            // edge, at py = 0.5, it is down to about 0.25. The smoothstep edges run from high to
            // low so that the band fades towards its left and right ends.
            float intensity = quantise(std::exp(-py * py / 0.18f) * smoothstep(1.0f, 0.45f, std::fabs(px)), levels);
            // Colour and alpha both come from the rounded intensity, so the image has no more
            // distinct pixels than levels.
            Colour c = ramp.at(intensity);
            image.at(x, y) = {c.r, c.g, c.b, intensity};
        }
    return image;
}

Image menuBorder(const std::vector<RecipeLine>& recipe)
{
    allowKeywords(recipe, {"kind", "size", "levels", "shade", "line"});
    Image image = sizedImage(recipe);
    int levels = levelsOf(recipe);
    Colour shade = requireLine(recipe, "shade").wordColour(1);
    const RecipeLine& lineSpec = requireLine(recipe, "line");
    Colour line = lineSpec.wordColour(1);
    float inset = lineSpec.number("inset"), width = lineSpec.number("width");
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            float px = std::fabs((float(x) + 0.5f) / float(image.width()) * 2.0f - 1.0f);
            float py = std::fabs((float(y) + 0.5f) / float(image.height()) * 2.0f - 1.0f);
            // The eighth powers make d follow the larger of px and py except near the corners: (1,
            // 0) gives 1 and (1, 1) about 1.09.
            float d = std::pow(std::pow(px, 8.0f) + std::pow(py, 8.0f), 1.0f / 8.0f);  // a rounded square
            float vignette = quantise(smoothstep(0.72f, 1.0f, d) * shade.a, levels);
            // The line is strongest where d equals inset and fades out over width on both sides.
            // inset is thus measured from the centre outwards, so a value close to 1 lies near the
            // edge.
            float stroke = quantise(1.0f - smoothstep(0.0f, width, std::fabs(d - inset)), levels);
            Colour c = mix(shade, line, stroke);
            image.at(x, y) = {c.r, c.g, c.b, std::max(vignette, stroke * line.a)};
        }
    return image;
}

Image textPicture(const std::vector<RecipeLine>& recipe, const std::string& fontFolder)
{
    allowKeywords(recipe, {"kind", "size", "font", "text", "fill", "colour", "glow"});
    Image image = sizedImage(recipe);
    int width = image.width(), height = image.height();
    std::string text = requireLine(recipe, "text").word(1);
    float fill = requireLine(recipe, "fill").wordNumber(1);
    const RecipeLine& glowSpec = requireLine(recipe, "glow");
    Colour glow = glowSpec.wordColour(1);
    ColourRamp ramp = rampOf(recipe, "colour");

    // Largest size whose line height fills the share of the picture and whose width fits.
    std::string path = fontPath(recipe, fontFolder);
    int pixels = int(float(height) * fill);
    // Size 4 is accepted without a test, so the search ends even for text that never fits; stamp
    // then drops whatever falls outside the picture.
    while (pixels > 4) {
        FontFace probe(path, pixels);
        // Eight percent of the width stays free: a picture 500 pixels wide allows 460 for the
        // text.
        if (probe.textWidth(text) <= width * 92 / 100 &&
            probe.ascender() + probe.descender() <= int(float(height) * fill))
            break;
        --pixels;
    }
    FontFace font(path, pixels);
    std::vector<float> coverage(size_t(width) * size_t(height), 0.0f);
    int pen = (width - font.textWidth(text)) / 2;
    // The descender is a positive depth here. With height 100, ascender 60 and descender 20, the
    // margin above is 10 and the baseline lies at 70.
    int baseline = (height - font.ascender() - font.descender()) / 2 + font.ascender();
    for (unsigned char c : text) {
        GlyphBitmap glyph = font.render(codePageToUnicode(c));
        stamp(coverage, width, height, glyph, pen, baseline);
        pen += glyph.advance;
    }
    // blurred works on its own copy, so coverage keeps the sharp letters for the loop below.
    std::vector<float> halo = blurred(coverage, width, height, int(glowSpec.number("radius")));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t i = size_t(y) * size_t(width) + size_t(x);
            // The ramp runs from 0 in the top row to 1 in the bottom row, which needs a picture
            // more than one pixel high.
            Colour c = ramp.at(float(y) / float(height - 1));
            // Blurring spreads the ink thinly, so the halo is strengthened and then capped at 1.
            float h = std::min(1.0f, halo[i] * 1.6f);
            image.at(x, y) = {std::min(1.0f, c.r * coverage[i] + glow.r * h),
                              std::min(1.0f, c.g * coverage[i] + glow.g * h),
                              std::min(1.0f, c.b * coverage[i] + glow.b * h), 1.0f};
        }
    return image;
}

Image glyphSheet(const std::vector<RecipeLine>& recipe, const std::string& fontFolder)
{
    allowKeywords(recipe, {"kind", "size", "font", "pixels", "padding", "levels"});
    Image image = sizedImage(recipe);
    if (image.width() != image.height() || image.width() % 16)
        throw ContentError("a glyph sheet must be square, 16 cells across");
    const RecipeLine& paddingLine = requireLine(recipe, "padding");
    paddingLine.allowOnly({"others"});
    // Without others=, the one padding number serves both kinds of character.
    GlyphCell frame{image.width() / 16, int(paddingLine.wordNumber(1)),
                    int(paddingLine.number("others", paddingLine.wordNumber(1)))};
    // A 32-pixel cell allows a padding of up to 15, which leaves 2 pixels for ink.
    for (int padding : {frame.letterPadding, frame.otherPadding})
        if (padding < 0 || 2 * padding >= frame.cell)
            paddingLine.fail("padding must leave room in the cell");
    const RecipeLine& pixelsLine = requireLine(recipe, "pixels");
    pixelsLine.allowOnly({"width"});
    SheetFonts fonts{fontPath(recipe, fontFolder),
                     int(pixelsLine.wordNumber(1)),
                     int(pixelsLine.number("width", pixelsLine.wordNumber(1))),
                     {}};
    std::vector<SheetGlyph> glyphs = codePageGlyphs(fonts.at(fonts.pixels));

    // One baseline for the whole sheet, so that text lines up: the tallest reach of the
    // letters and digits above and below it, centred between the paddings.
    int above = 0, below = 0;
    for (const SheetGlyph& g : glyphs)
        if (isLetterOrDigit(g.code)) {
            above = std::max(above, g.bitmap.top);
            // The rows below the baseline: a glyph 14 high with top 10 reaches 4 below it. One
            // that ends above the baseline gives a negative number, which max ignores.
            below = std::max(below, g.bitmap.height - g.bitmap.top);
        }
    int room = frame.cell - 2 * frame.letterPadding;
    if (above + below > room)
        pixelsLine.fail("the letters and digits reach " + std::to_string(above + below) +
                        " pixels from top to bottom; a " + std::to_string(frame.cell) +
                        "-pixel cell with a padding of " + std::to_string(frame.letterPadding) + " holds " +
                        std::to_string(room));
    // With a 32-pixel cell, padding 2, above 18 and below 5, the room is 28 and the baseline 2 + 2
    // + 18 = 22. holds and largestFitting need this value, so it is set before the glyphs are
    // placed.
    frame.baseline = frame.letterPadding + (room - above - below) / 2 + above;

    std::vector<float> coverage(size_t(image.width()) * size_t(image.height()), 0.0f);
    for (SheetGlyph& g : glyphs) {
        if (!frame.holds(g.bitmap, g.code)) {
            // Letters and digits are not shrunk, since text would then mix sizes. Their height has
            // already passed the room check, so only the width can be at fault here.
            if (isLetterOrDigit(g.code))
                pixelsLine.fail("character " + std::to_string(g.code) + " is too wide for its cell and padding");
            g.bitmap = fonts.largestFitting(g.code, frame);
        }
        std::vector<float> cellCoverage(size_t(frame.cell) * size_t(frame.cell), 0.0f);
        stamp(cellCoverage, frame.cell, frame.cell, g.bitmap, frame.pen(g.bitmap), frame.baseline);
        // Code 65 goes to column 1, row 4.
        int cellX = (g.code % 16) * frame.cell, cellY = (g.code / 16) * frame.cell;
        for (int y = 0; y < frame.cell; ++y)
            for (int x = 0; x < frame.cell; ++x)
                coverage[size_t(cellY + y) * size_t(image.width()) + size_t(cellX + x)] =
                    cellCoverage[size_t(y) * size_t(frame.cell) + size_t(x)];
    }
    int levels = levelsOf(recipe);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            float g = quantise(coverage[size_t(y) * size_t(image.width()) + size_t(x)], levels);
            image.at(x, y) = {g, g, g, g};
        }
    return image;
}

}  // namespace QEL::tools
