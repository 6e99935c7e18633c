// The look of the six content levels as a new player first sees them: each level's start,
// middle and end views (qel_levelshot --views), drawn for real with per-pixel lighting and
// glow at 640 x 480 in the level's own colours and fog, with the ninja standing there. The
// ninja's pixels are those that change when it is left out of the picture (both drawn
// without glow, whose halo would blur the outline).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/LevelLooks.h"
#include "tools/LevelSource.h"
#include "tools/LevelViewer.h"
#include "tools/LevelViews.h"

namespace QEL::tools {
namespace {

constexpr int width = 640, height = 480;

float grey(const Colour& c)
{
    return (c.r + c.g + c.b) / 3.0f;
}

float meanGrey(const Image& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += grey(image.at(x, y));
    return float(sum / (double(image.width()) * image.height()));
}

// Relative luminance of an sRGB colour, as contrast ratios are defined on.
float luminance(const Colour& c)
{
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// Pixels where the two pictures differ by more than a few steps of a colour channel.
std::vector<bool> differing(const Image& a, const Image& b)
{
    std::vector<bool> mask(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour &p = a.at(x, y), &q = b.at(x, y);
            float change = std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
            mask[size_t(y) * width + x] = change > 0.02f;
        }
    return mask;
}

struct Figure {
    int pixels = 0;
    float contrast = 0;
};

// The figure's pixels against the ring of pixels up to three away from it: the ratio
// (lighter + 0.05) / (darker + 0.05) of their mean luminances.
Figure measureFigure(const Image& picture, const std::vector<bool>& mask)
{
    const int ring = 3;
    double inside = 0, around = 0;
    int insideCount = 0, aroundCount = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float l = luminance(picture.at(x, y));
            if (mask[size_t(y) * width + x]) {
                inside += l;
                ++insideCount;
                continue;
            }
            bool near = false;
            for (int dy = -ring; dy <= ring && !near; ++dy)
                for (int dx = -ring; dx <= ring && !near; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < width && ny < height && mask[size_t(ny) * width + nx];
                }
            if (near) {
                around += l;
                ++aroundCount;
            }
        }
    if (insideCount == 0 || aroundCount == 0)
        return {};
    float a = float(inside / insideCount), b = float(around / aroundCount);
    return {insideCount, (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f)};
}

TEST(LevelLook, EveryViewIsLitAndShowsTheNinjaClearly)
{
    LevelViewer viewer("assets", {width, height, false, true});
    for (const LevelLook& look : levelLooks()) {
        const std::string level = std::string(look.file).substr(0, std::string(look.file).find('.'));
        viewer.show(look.file, look.clearColour, look.fogDensity);
        for (const LevelView& view : levelViews(readLevel("content/levels/" + level + ".txt"))) {
            SCOPED_TRACE(level + " " + view.name);
            const Image seen = viewer.picture(view.x, view.y, {true, true});
            const std::vector<bool> outline = differing(viewer.picture(view.x, view.y, {true, false}),
                                                        viewer.picture(view.x, view.y, {false, false}));
            const float brightness = meanGrey(seen);
            const Figure ninja = measureFigure(seen, outline);
            std::printf("%s %-6s grey %.3f  ninja %5d px  contrast %.2f\n", level.c_str(), view.name.c_str(),
                        brightness, ninja.pixels, ninja.contrast);
            EXPECT_GE(brightness, 0.18f);
            EXPECT_GE(ninja.pixels, 400);
            EXPECT_GE(ninja.contrast, 3.0f);
        }
    }
}

}  // namespace
}  // namespace QEL::tools
