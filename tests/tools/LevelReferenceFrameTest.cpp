// The six content levels' start, middle and end views drawn both ways on the "d3d9" module
// on OpenGL under Xvfb, per-pixel lighting and glow at 640 x 480: as the device is (shader
// model 3: one lighting pass per object, the fast glow) and as the game draws them with
// --shader-model 2 (the reference frame: a pass per light, the reference glow). Every
// fast view must stay within the tolerance: mean, 99.9th percentile and maximum.
//
// Where two faces of a model cross, a pixel can meet both at the depth pass's depth and be
// lit twice, once per face; the two ways then disagree there (the fast way adds its fog
// once per face, the reference blends its fog pass once per face over the summed light).
// The models are built so that the views here have no such pixel (see the limb boxes in
// content/models); a failure at a single pixel of a figure is that, not the lighting.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "game/LevelLooks.h"
#include "graphics/OverlayResources.h"
#include "graphics/RenderSystem.h"
#include "render_d3d9/Module.h"
#include "tests/world/FrameDifference.h"
#include "tools/LevelSource.h"
#include "tools/LevelViewer.h"
#include "tools/LevelViews.h"

namespace QEL::tools {
namespace {

using test::FrameDifference;

constexpr int width = 640, height = 480;

struct ViewShot {
    std::string name;  // level and view
    std::vector<uint8_t> rgba;
};

std::vector<uint8_t> toBytes(const Image& image)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(image.width()) * size_t(image.height()) * 4);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Colour& c = image.at(x, y);
            for (float channel : {c.r, c.g, c.b, c.a})
                rgba.push_back(uint8_t(std::lround(channel * 255)));
        }
    return rgba;
}

// Every level's three views, with the ninja there and the glow on, from a viewer whose
// device reports the given shader model; the module is closed again afterwards.
std::vector<ViewShot> shootEveryView(gpu::ShaderModel model)
{
    std::vector<ViewShot> shots;
    {
        LevelViewer viewer("assets", {width, height, false, true, model});
        for (const LevelLook& look : levelLooks()) {
            const std::string level = std::string(look.file).substr(0, std::string(look.file).find('.'));
            viewer.show(look.file, look.clearColour, look.fogDensity);
            for (const LevelView& view : levelViews(readLevel("content/levels/" + level + ".txt")))
                shots.push_back({level + " " + view.name, toBytes(viewer.picture(view.x, view.y, {true, true}))});
        }
    }
    resetOverlayResources();
    d3d9::resetModule();
    RenderSystem::instance().reset();
    return shots;
}

TEST(LevelReferenceFrame, EveryFastViewStaysWithinTheToleranceOfItsReference)
{
    const std::vector<ViewShot> fast = shootEveryView(gpu::ShaderModel::Three);
    const std::vector<ViewShot> reference = shootEveryView(gpu::ShaderModel::Two);
    ASSERT_EQ(fast.size(), 18u);
    ASSERT_EQ(reference.size(), fast.size());
    for (size_t i = 0; i < fast.size(); ++i) {
        SCOPED_TRACE(fast[i].name);
        const FrameDifference difference = test::measureDifference(fast[i].rgba, reference[i].rgba);
        std::cout << fast[i].name << ": " << difference << "\n";
        EXPECT_TRUE(test::withinTolerance(difference));
    }
}

}  // namespace
}  // namespace QEL::tools
