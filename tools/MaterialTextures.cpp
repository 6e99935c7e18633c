/*
 * Builds a tiling height field from a recipe and derives image maps from it. The constructor reads
 * the whole recipe first and only then adds up the layers, so size and seed apply to layers
 * wherever they stand in it. A layer is a function of u and v that addLayer samples at the pixel
 * centres. The sum is stretched to 0..1, after which make picks the map: ramps read the height
 * itself, the normal map reads slopes between neighbouring pixels.
 */
#include "tools/MaterialTextures.h"

#include "tools/ContentError.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace QEL::tools {

namespace {

// Cell counts and noise periods: at least one, and small enough that doubling a noise
// period for every octave stays within an int.
constexpr int MaxCells = 4096;
constexpr int MaxOctaves = 16;
constexpr int MaxSize = 4096;

int cells(const RecipeLine& line, const std::string& key, int fallback)
{
    return line.integer(key, fallback, 1, MaxCells);
}

float fraction(float x)
{
    return x - std::floor(x);
}

// Distance to the nearer end of a 0..1 cell: 0.2 and 0.8 both give 0.2, and the middle gives the
// largest value, 0.5.
float edgeDistance(float f)
{
    return std::min(f, 1.0f - f);
}

int wrapIndex(float x, int period)
{
    int i = int(std::floor(x)) % period;
    // The remainder keeps the sign of its left side, so a negative cell moves up by one period: x
    // = -0.5 with period 4 floors to -1 and gives 3.
    return i < 0 ? i + period : i;
}

using Layer = std::function<float(float u, float v)>;

// Bricks in running bond: 1 on a brick face, falling to 0 across the bevel into the
// mortar; each brick sits a little higher or lower than its neighbours.
Layer bricks(const RecipeLine& line, uint32_t seed)
{
    int columns = cells(line, "columns", 4), rows = cells(line, "rows", 8);
    float mortar = line.number("mortar", 0.05f), bevel = line.number("bevel", 0.03f);
    float jitter = line.number("jitter", 0.15f);
    return [=](float u, float v) {
        float rowPos = v * float(rows);
        int row = wrapIndex(rowPos, rows);
        // Odd rows shift by half a brick. An even row count keeps the alternation going across the
        // seam: with 8 rows, the shifted row 7 meets the unshifted row 0 of the next tile.
        float columnPos = u * float(columns) + (row % 2 ? 0.5f : 0.0f);
        // Dividing by the cell counts turns both distances into shares of the whole texture, so
        // the mortar is equally wide on both axes although cells need not be square. With 4
        // columns, 0.2 of a cell becomes 0.05.
        float distance =
            std::min(edgeDistance(fraction(columnPos)) / float(columns), edgeDistance(fraction(rowPos)) / float(rows));
        // The wrapped column gives both halves of a brick cut by the texture's side edge the same
        // hash, hence the same height, so no seam shows.
        float face = 1.0f - jitter * hashUnit(seed, wrapIndex(columnPos, columns), row);
        return smoothstep(mortar, mortar + bevel, distance) * face;
    };
}

// Riveted metal panels: grooves between the panels, a dome-shaped rivet near each
// panel corner that stands above the panel face.
Layer plates(const RecipeLine& line)
{
    int columns = cells(line, "columns", 2), rows = cells(line, "rows", 2);
    float groove = line.number("groove", 0.015f), rivet = line.number("rivet", 0.025f);
    float inset = line.number("inset", 0.06f);
    return [=](float u, float v) {
        float fu = fraction(u * float(columns)) / float(columns), fv = fraction(v * float(rows)) / float(rows);
        float w = 1.0f / float(columns), h = 1.0f / float(rows);
        float distance = std::min(edgeDistance(fu * float(columns)) * w, edgeDistance(fv * float(rows)) * h);
        float face = 0.7f * smoothstep(groove * 0.5f, groove, distance);
        // Picks the rivet in the point's own quarter of the panel, so one distance is enough. A
        // rivet that reaches past its quarter is cut off there.
        float cu = fu < w / 2 ? inset : w - inset, cv = fv < h / 2 ? inset : h - inset;
        float r = std::hypot(fu - cu, fv - cv) / rivet;
        // The rivet is half a sphere rising from 0.7 at its rim to 1 in the middle: at r = 0.6 the
        // root is 0.8 and the height 0.94.
        return r < 1.0f ? std::max(face, 0.7f + 0.3f * std::sqrt(1.0f - r * r)) : face;
    };
}

// A square grid of bars with holes between them.
Layer grate(const RecipeLine& line)
{
    int columns = cells(line, "columns", 8), rows = cells(line, "rows", 8);
    float bar = line.number("bar", 0.25f), bevel = line.number("bevel", 0.06f);
    return [=](float u, float v) {
        float distance = std::min(edgeDistance(fraction(u * float(columns))), edgeDistance(fraction(v * float(rows))));
        // The distance is in cells here, not in shares of the texture. A bar lies half on each
        // side of a cell border, so a width of 0.25 is solid up to 0.125 from the border.
        return 1.0f - smoothstep(bar / 2.0f, bar / 2.0f + bevel, distance);
    };
}

Layer noise(const RecipeLine& line, uint32_t seed)
{
    TileNoise noise(seed);
    int scale = cells(line, "scale", 4), octaves = line.integer("octaves", 5, 1, MaxOctaves);
    float gain = line.number("gain", 0.5f);
    // The lambda captures by value and so carries its own TileNoise, which it needs because it
    // outlives this function.
    return [=](float u, float v) { return 0.5f + 0.5f * noise.fractal(u, v, scale, octaves, gain); };
}

// Cracks along the borders of irregular cells: 0 away from them, -1 in them.
Layer cracks(const RecipeLine& line, uint32_t seed)
{
    TileNoise noise(seed);
    int scale = cells(line, "scale", 6);
    float width = line.number("width", 0.08f);
    return [=](float u, float v) { return smoothstep(0.0f, width, noise.cellBorder(u, v, scale)) - 1.0f; };
}

}  // namespace

MaterialTextures::MaterialTextures(const std::vector<RecipeLine>& recipe)
{
    // Pointers into the recipe stay valid because the vector is not changed while the constructor
    // runs.
    std::vector<const RecipeLine*> layers;
    for (const RecipeLine& line : recipe) {
        const std::string& key = line.keyword();
        if (key == "kind")
            continue;
        if (key == "size") {
            width_ = line.wordInteger(1, 1, MaxSize);
            height_ = line.words.size() > 2 ? line.wordInteger(2, 1, MaxSize) : width_;
        } else if (key == "seed") {
            seed_ = uint32_t(line.wordInteger(1, 0, std::numeric_limits<int>::max()));
        } else if (key == "layer") {
            layers.push_back(&line);
        } else if (key == "colour" || key == "specular" || key == "emissive") {
            (key == "colour" ? colour_ : key == "specular" ? specular_ : emissive_).add(line);
        } else if (key == "tint") {
            tintScale_ = cells(line, "scale", tintScale_);
            tintAmount_ = line.number("amount");
        } else if (key == "alpha") {
            alphaBelow_ = line.number("below");
        } else if (key == "bump") {
            bump_ = line.wordNumber(1);
        } else {
            line.fail("unknown material texture line '" + key + "'");
        }
    }
    if (layers.empty() || colour_.empty())
        throw ContentError("a material texture needs layers and colours");

    heights_.assign(size_t(width_) * size_t(height_), 0.0f);
    for (const RecipeLine* line : layers)
        addLayer(*line);
    auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    // low and range are copied out before the loop, which overwrites the very elements that lo and
    // hi point at. The lower limit on range avoids a division by zero for a flat field, whose
    // heights all become 0.
    float low = *lo, range = std::max(*hi - *lo, 1e-6f);
    for (float& h : heights_)
        h = (h - low) / range;
}

void MaterialTextures::addLayer(const RecipeLine& line)
{
    const std::string& type = line.word(1);
    // The line number gives two layers of one type different patterns. It also means that a noise,
    // cracks or bricks layer changes its look when it moves to another line.
    uint32_t seed = seed_ * 7919u + uint32_t(line.lineNumber);
    Layer layer;
    if (type == "noise")
        layer = noise(line, seed);
    else if (type == "cracks")
        layer = cracks(line, seed);
    else if (type == "bricks")
        layer = bricks(line, seed);
    else if (type == "plates")
        layer = plates(line);
    else if (type == "grate")
        layer = grate(line);
    else
        line.fail("unknown layer '" + type + "'");
    float weight = line.number("weight", 1.0f);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            heights_[size_t(y) * size_t(width_) + size_t(x)] +=
                weight * layer((float(x) + 0.5f) / float(width_), (float(y) + 0.5f) / float(height_));
}

float MaterialTextures::heightAt(int x, int y) const
{
    // Wrapping lets the slopes at a border read the opposite side, so the normal map tiles. Adding
    // the width before the second remainder handles negative positions: with a width of 256, -1
    // becomes 255.
    x = (x % width_ + width_) % width_;
    y = (y % height_ + height_) % height_;
    return heights_[size_t(y) * size_t(width_) + size_t(x)];
}

Image MaterialTextures::make(const std::string& map) const
{
    if (map == "diffuse")
        return diffuse();
    if (map == "normal")
        return normal();
    if (map == "specular")
        return fromRamp(specular_);
    if (map == "emissive")
        return fromRamp(emissive_);
    throw ContentError("no material map named '" + map + "'");
}

Image MaterialTextures::diffuse() const
{
    Image image(width_, height_);
    TileNoise tint(seed_ + 17u);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float h = heightAt(x, y);
            Colour c = colour_.at(h);
            float shade = 1.0f + tintAmount_ * tint.fractal(float(x) / float(width_), float(y) / float(height_),
                                                            tintScale_, 4, 0.5f);
            // Heights lie in 0..1, so the default alphaBelow_ of -1 leaves the whole image opaque.
            c = {c.r * shade, c.g * shade, c.b * shade, h < alphaBelow_ ? 0.0f : 1.0f};
            image.at(x, y) = c;
        }
    return image;
}

Image MaterialTextures::normal() const
{
    Image image(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Row 0 is the top of the image, so growing v runs towards smaller y.
            float du = (heightAt(x + 1, y) - heightAt(x - 1, y)) * 0.5f * bump_;
            float dv = (heightAt(x, y - 1) - heightAt(x, y + 1)) * 0.5f * bump_;
            // The normal is (-du, -dv, 1) divided by its length. Where the heights are level both
            // slopes are 0 and the pixel is (0.5, 0.5, 1).
            float length = std::sqrt(du * du + dv * dv + 1.0f);
            image.at(x, y) = {0.5f - 0.5f * du / length, 0.5f - 0.5f * dv / length, 0.5f + 0.5f / length, 1.0f};
        }
    return image;
}

Image MaterialTextures::fromRamp(const ColourRamp& ramp) const
{
    // Specular and emissive lines are optional, so a missing ramp is reported only when its map is
    // asked for.
    if (ramp.empty())
        throw ContentError("the recipe has no ramp for this map");
    Image image(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Colour c = ramp.at(heightAt(x, y));
            image.at(x, y) = {c.r, c.g, c.b, 1.0f};
        }
    return image;
}

}  // namespace QEL::tools
