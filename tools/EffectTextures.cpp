/*
 * Paints explosion, smoke and portal pictures from recipe lines. Each painter first reads its
 * recipe into an EffectRecipe, then hands paintCentred a function that turns a position into a
 * colour. Seeded noise roughens the shapes, so the recipe, and for an explosion the frame number,
 * settles the picture. The explosion and the portal reduce each pixel to one intensity, which
 * glowing() looks up in the ramp; smoke uses the flat colour instead.
 */
#include "tools/EffectTextures.h"

#include "tools/ColourRamp.h"
#include "tools/ContentError.h"
#include "tools/Noise.h"
#include "tools/PortalShape.h"

#include <algorithm>
#include <cmath>

namespace QEL::tools {

namespace {

struct EffectRecipe {
    int size = 64;
    int frames = 1;
    uint32_t seed = 1;
    ColourRamp ramp;
    Colour colour;
};

EffectRecipe readEffect(const std::vector<RecipeLine>& recipe)
{
    EffectRecipe effect;
    for (const RecipeLine& line : recipe) {
        const std::string& key = line.keyword();
        if (key == "kind")
            continue;
        // A colour line of two words, keyword and colour, sets the flat colour; with a position in
        // between it adds a key to the ramp.
        if (key == "size")
            effect.size = int(line.wordNumber(1));
        else if (key == "frames")
            effect.frames = int(line.wordNumber(1));
        else if (key == "seed")
            effect.seed = uint32_t(line.wordNumber(1));
        else if (key == "colour" && line.words.size() == 2)
            effect.colour = line.wordColour(1);
        else if (key == "colour")
            effect.ramp.add(line);
        else
            line.fail("unknown effect line '" + key + "'");
    }
    return effect;
}

// Calls paint(x, y) with coordinates -1..1 across the picture for every pixel.
template <typename Paint>
Image paintCentred(int size, Paint paint)
{
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres, which keeps the picture symmetric: at size 64 the first
            // column is -0.984 and the last 0.984.
            float px = (float(x) + 0.5f) / float(size) * 2.0f - 1.0f;
            float py = (float(y) + 0.5f) / float(size) * 2.0f - 1.0f;
            image.at(x, y) = paint(px, py);
        }
    return image;
}

Colour glowing(const ColourRamp& ramp, float intensity)
{
    Colour c = ramp.at(std::clamp(intensity, 0.0f, 1.0f));
    // The alpha carries the intensity as well, so dark parts are also the transparent ones.
    c.a = std::clamp(intensity, 0.0f, 1.0f);
    return c;
}

}  // namespace

Image explosionFrame(const std::vector<RecipeLine>& recipe, int frame)
{
    EffectRecipe effect = readEffect(recipe);
    if (frame < 1 || frame > effect.frames)
        throw ContentError("explosion frame " + std::to_string(frame) + " is outside 1.." +
                           std::to_string(effect.frames));
    // Age of the fireball from 0 to 1: of 5 frames, frame 3 gives 0.5. A single frame counts as
    // age 0, which avoids dividing by zero.
    float t = effect.frames > 1 ? float(frame - 1) / float(effect.frames - 1) : 0.0f;
    TileNoise turbulence(effect.seed), breakup(effect.seed + 1);
    // Grows from 0.55 to 0.95, fastest at the start because the exponent is below 1; halfway
    // through it is already about 0.81.
    float radius = 0.55f + 0.4f * std::pow(t, 0.6f);
    return paintCentred(effect.size, [&](float x, float y) {
        float r = std::hypot(x, y);
        float u = x * 0.5f + 0.5f, v = y * 0.5f + 0.5f;
        // The offsets follow t, so the pattern drifts a little from frame to frame instead of
        // standing still.
        float n = turbulence.fractal(u + 0.13f * t, v - 0.21f * t, 4, 4, 0.55f);
        // The edges run from high to low, so density falls outwards, from full at a quarter of the
        // radius to none at the radius. The noise shifts the distance and makes the outline
        // ragged.
        float density = smoothstep(radius, radius * 0.25f, r + 0.35f * n * radius);
        float core = smoothstep(radius * 0.8f, 0.0f, r) * (1.0f - t) * (1.0f - t);
        float heat = density * (1.0f - 0.5f * t) * (0.8f + 0.35f * n) + 0.5f * core;
        // Late frames tear into wisps where the second noise stays below a rising level.
        float level = 0.6f * t - 0.2f;
        // The level rises from -0.2 to 0.4. Noise below it leaves a hole, and noise 0.25 above it
        // leaves the fire whole.
        float holes = smoothstep(level, level + 0.25f, 0.5f + 0.5f * breakup.fractal(u, v, 3, 3, 0.5f));
        // Fades to nothing at distance 1, so the fireball is not cut off straight at the picture's
        // sides.
        float rim = smoothstep(1.0f, 0.85f, r);
        return glowing(effect.ramp, heat * holes * rim);
    });
}

Image smokePuff(const std::vector<RecipeLine>& recipe)
{
    EffectRecipe effect = readEffect(recipe);
    TileNoise noise(effect.seed);
    return paintCentred(effect.size, [&](float x, float y) {
        float r = std::hypot(x, y);
        float n = noise.fractal(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 4, 4, 0.5f);
        float alpha = smoothstep(0.95f, 0.25f, r + 0.25f * n) * 0.85f;
        float shade = 0.85f + 0.3f * n;
        return Colour{effect.colour.r * shade, effect.colour.g * shade, effect.colour.b * shade, alpha};
    });
}

Image portalGlow(const std::vector<RecipeLine>& recipe)
{
    EffectRecipe effect = readEffect(recipe);
    TileNoise noise(effect.seed);
    return paintCentred(effect.size, [&](float x, float y) {
        // Inside the doorway, u and v run -1..1 across it (v down the picture); outside,
        // `away` is the distance from it in picture units.
        float u = x / portalOpeningWidth, v = y / portalOpeningHeight;
        float away = std::hypot(std::max(std::fabs(x) - portalOpeningWidth, 0.0f),
                                std::max(std::fabs(y) - portalOpeningHeight, 0.0f));
        float intensity;
        if (std::max(std::fabs(u), std::fabs(v)) <= 1.0f) {
            // Light swirls in from the sides and the top towards a dark middle, so that a
            // figure standing in the doorway stands out against it; the doorway's foot is
            // left dark for the same reason.
            float frame = std::max(std::fabs(u), -v);
            float n = noise.fractal(u * 0.5f + 0.5f, v * 0.5f + 0.5f, 3, 4, 0.5f);
            // The angle is multiplied by a whole number, 3, so the sine meets itself where atan2
            // jumps from pi to -pi; a fraction would leave a visible seam.
            float swirl = 0.5f + 0.5f * std::sin(7.0f * std::hypot(u, v) - 3.0f * std::atan2(v, u) + 4.0f * n);
            // The weights add up to 1: the dark middle lies between 0.05 and 0.15, the frame
            // reaches full intensity.
            intensity = 0.05f + 0.1f * swirl + 0.85f * smoothstep(0.7f, 0.97f, frame);
        } else {
            float edge = std::max(std::fabs(x), std::fabs(y));
            // The halo starts at 0.75 and drops to about 0.28 at a distance of 0.2; the last
            // factor brings it to zero at the picture's border.
            intensity = 0.75f * std::exp(-away / 0.2f) * smoothstep(1.0f, 0.9f, edge);
        }
        return glowing(effect.ramp, intensity);
    });
}

}  // namespace QEL::tools
