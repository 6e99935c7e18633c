// The six content levels look alike in both lighting modes: every start, middle and end
// view (qel_levelshot --views) drawn with vertex lighting and with per-pixel lighting, glow
// on, at 640 x 480, has one mean grey within 10 %, and neither picture is more than 1 %
// near-white (every channel 250 or more). Vertex lighting is held to the level look's
// least mean grey, 0.18, as per-pixel lighting is there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/LevelLooks.h"
#include "tools/LevelSource.h"
#include "tools/LevelViewer.h"
#include "tools/LevelViews.h"

namespace QEL::tools {
namespace {

constexpr int width = 640, height = 480;
constexpr float BrightnessAgreement = 0.10f;

struct Brightness {
    std::string view;
    float meanGrey = 0;
    float nearWhite = 0;  // the share of pixels with every channel at 250 or more
};

Brightness measure(const std::string& view, const Image& picture)
{
    const float white = 250.0f / 255.0f - 0.001f;
    double sum = 0;
    int nearWhite = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Colour& c = picture.at(x, y);
            sum += (c.r + c.g + c.b) / 3.0f;
            nearWhite += c.r >= white && c.g >= white && c.b >= white;
        }
    const double pixels = double(picture.width()) * picture.height();
    return {view, float(sum / pixels), float(nearWhite / pixels)};
}

// Every level's three views as the game shows them in one lighting mode.
std::vector<Brightness> everyView(bool vertexLighting)
{
    LevelViewer viewer("assets", {width, height, vertexLighting, true});
    std::vector<Brightness> seen;
    for (const LevelLook& look : levelLooks()) {
        const std::string level = std::string(look.file).substr(0, std::string(look.file).find('.'));
        viewer.show(look.file, look.clearColour, look.fogDensity);
        for (const LevelView& view : levelViews(readLevel("content/levels/" + level + ".txt")))
            seen.push_back(measure(level + " " + view.name, viewer.picture(view.x, view.y, {true, true})));
    }
    return seen;
}

TEST(LightingModesLook, EveryViewHasOneBrightnessInBothModesAndHardlyAnyWhite)
{
    const std::vector<Brightness> pixel = everyView(false), vertex = everyView(true);
    ASSERT_EQ(pixel.size(), vertex.size());
    for (size_t i = 0; i < pixel.size(); ++i) {
        SCOPED_TRACE(pixel[i].view);
        std::printf("%-18s per-pixel grey %.3f white %.2f %%   vertex grey %.3f white %.2f %%   (%+.0f %%)\n",
                    pixel[i].view.c_str(), pixel[i].meanGrey, 100 * pixel[i].nearWhite, vertex[i].meanGrey,
                    100 * vertex[i].nearWhite, 100 * (vertex[i].meanGrey / pixel[i].meanGrey - 1));
        EXPECT_LE(std::fabs(vertex[i].meanGrey / pixel[i].meanGrey - 1), BrightnessAgreement);
        EXPECT_GE(vertex[i].meanGrey, 0.18f);
        EXPECT_LE(pixel[i].nearWhite, 0.01f);
        EXPECT_LE(vertex[i].nearWhite, 0.01f);
    }
}

}  // namespace
}  // namespace QEL::tools
