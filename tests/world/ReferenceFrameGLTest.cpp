// The fast frame against the reference frame of the same scene, read back from the "d3d9"
// module on OpenGL under Xvfb: the device as it is (pixel shader 3.0: one lighting pass
// per object, the glow finished at its targets' size) and the same device reporting pixel
// shader 2.0 (a pass per light, the glow's last row blur drawn over the whole frame).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>

#include "collision/Camera.h"
#include "scene/SceneFile.h"
#include "world/GlowEffect.h"
#include "graphics/RenderDevice.h"
#include "world/SceneInstance.h"
#include "world/World.h"
#include "render_d3d9/ModuleState.h"
#include "tests/world/FrameDifference.h"
#include "tests/world/GridScene.h"
#include "tests/world/ModuleDevice.h"
#include "tests/graphics/ReportedVersionsDevice.h"

namespace QEL::test {
namespace {

constexpr int Width = 640;
constexpr int Height = 480;

// Eleven lights in front of the wall, each reaching it, of varied colour and reach.
const std::vector<SceneLight> Lights{
    {{-15, 5, -15}, {1.0f, 0.5f, 0.3f}, 35},   {{15, -5, -15}, {0.3f, 0.9f, 0.5f}, 30},
    {{0, 15, -15}, {0.5f, 0.5f, 1.0f}, 40},    {{25, 10, -15}, {0.8f, 0.8f, 0.2f}, 25},
    {{-25, -12, -10}, {0.7f, 0.3f, 0.7f}, 30}, {{5, -18, -12}, {0.3f, 0.6f, 0.7f}, 28},
    {{-8, 2, -6}, {0.6f, 0.5f, 0.25f}, 20},    {{30, -20, -18}, {0.4f, 0.4f, 0.6f}, 45},
    {{-30, 20, -14}, {0.7f, 0.5f, 0.3f}, 32},  {{12, 22, -9}, {0.2f, 0.7f, 0.4f}, 26},
    {{-2, -30, -16}, {0.6f, 0.2f, 0.2f}, 38},
};

// A bumpy, shiny stone wall turned away from the camera, lit by the first n lights, and a
// glowing panel before it, in fog, with the glow on.
class ReferenceFrame : public ::testing::TestWithParam<int> {
protected:
    ReferenceFrame()
        : assets(std::filesystem::path(::testing::TempDir()) / ("qel_reference_frame_" + std::to_string(GetParam())))
    {
        std::filesystem::create_directories(assets);
        writeScene(static_cast<size_t>(GetParam()));
    }

    ~ReferenceFrame() override { std::filesystem::remove_all(assets); }

    void writeScene(size_t lightCount) const
    {
        writeTexture(assets / "stone.tga", {0.8f, 0.7f, 0.6f});
        // A normal tilted towards +x and +y, in tangent space.
        writeTexture(assets / "bumps.tga", {0.65f, 0.6f, 0.965f});
        writeTexture(assets / "shine.tga", {0.6f, 0.6f, 0.6f});
        writeTexture(assets / "ember.tga", {0.9f, 0.45f, 0.1f});
        const PropertySet wall{{"diffusemap", "stone.tga"},
                               {"normalmap", "bumps.tga"},
                               {"specularmap", "shine.tga"},
                               {"shininess", "0.3"},
                               {"diffusecolor", "255 230 200"}};
        const PropertySet panel{
            {"diffusemap", "stone.tga"}, {"emissivemap", "ember.tga"}, {"diffusecolor", "255 255 255"}};
        // 25 degrees about y.
        const std::array<float, 4> turned{std::cos(0.2182f), 0, std::sin(0.2182f), 0};
        SceneWriter().write(assets / "scene.qel3d", {{40, 16, {0, 0, 0}, wall, turned}, {8, 2, {-20, 10, -5}, panel}},
                            {Lights.begin(), Lights.begin() + static_cast<std::ptrdiff_t>(lightCount)});
    }

    // The frame that a World on `drawing` shows of the scene.
    std::vector<uint8_t> draw(RenderDevice& drawing, GlowEffect::Kind glowKind)
    {
        RenderSettings settings{.pixelLighting = true, .glow = true, .specular = true, .width = 640, .height = 480};
        settings.pixelLighting = settings.specular = settings.glow = true;
        settings.width = Width;
        settings.height = Height;
        World world;
        world.clearColour = {0.1f, 0.15f, 0.2f, 1};
        world.fogDensity = 0.004f;
        world.setUp(&drawing, settings);
        EXPECT_EQ(world.glowEffect()->kind, glowKind);
        world.setAssetPath(assets.string() + "/");
        world.camera->setPerspective(60, 4.0f / 3.0f, 1, 1000);
        world.camera->lookAt({0, 0, -60}, {0, 0, 0}, {0, 1, 0}, 0);
        std::unique_ptr<SceneInstance> scene(world.instantiate(*world.getScene("scene.qel3d")));
        world.renderFrame();
        return d3d9::module().d3dDevice->readBackBuffer(gpu::PixelOrder::RGBA);
    }

    ModuleDevice gl{Width, Height};
    RenderDevice* device = gl.device;
    ReportedVersionsDevice* pixelShader20 = gl.pixelShader20.get();
    std::filesystem::path assets;
};

TEST_P(ReferenceFrame, FastFrameStaysWithinTheToleranceOfTheReference)
{
    const std::vector<uint8_t> fast = draw(*device, GlowEffect::Kind::Fast);
    const std::vector<uint8_t> reference = draw(*pixelShader20, GlowEffect::Kind::Reference);
    const FrameDifference difference = measureDifference(fast, reference);
    std::cout << GetParam() << " lights: " << difference << "\n";
    EXPECT_TRUE(withinTolerance(difference));
    size_t lit = 0;
    for (size_t i = 0; i < reference.size(); i += 4)
        lit += reference[i] > 60 ? 1 : 0;
    EXPECT_GT(lit, static_cast<size_t>(Width * Height / 10))
        << "the lights and the glow reach a good part of the picture";
}

INSTANTIATE_TEST_SUITE_P(LightCounts, ReferenceFrame, ::testing::Values(1, 2, 4, 8, 11));

}  // namespace
}  // namespace QEL::test
