// The game's command line reaching the frame it draws, on the real OpenGL device (Xvfb
// when headless): the shader model the game is started with is what its options dialog is
// told, and what the World that its start-up builds on that device chooses its lighting
// and its glow by.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/CommandLine.h"
#include "game/GameSettings.h"
#include "game/Startup.h"
#include "game/options/OptionsHardware.h"
#include "world/GlowEffect.h"
#include "graphics/OverlayResources.h"
#include "graphics/RenderSystem.h"
#include "world/World.h"
#include "render_d3d9/Module.h"

namespace QEL::test {
namespace {

TEST(ShaderModelOption, TwoGivesTheFrameOfAPixelShader20DeviceAndThreeTheFastOne)
{
    const struct {
        std::vector<const char*> arguments;
        std::array<int, 2> reported;  // vertex, pixel
        bool combinesLights;
        GlowEffect::Kind glow;
    } cases[] = {
        {{"qelgame", "--shader-model", "2"}, {11, 20}, false, GlowEffect::Kind::Reference},
        {{"qelgame"}, {30, 30}, true, GlowEffect::Kind::Fast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.size());
        const CommandLine line = readCommandLine(static_cast<int>(c.arguments.size()), c.arguments.data());
        OptionsHardware::ShaderVersions told{};
        const int exitCode = runGame(
            [&](const OptionsHardware& hardware, GameSettings&) {
                told = hardware.shaderVersions();
                return false;  // Exit, before anything else starts
            },
            {}, line);
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ((std::array{told.vertex, told.pixel}), c.reported);

        // What Play with per-pixel lighting and glow builds on the device the game opened.
        GameSettings settings = GameSettings::startUpValues();
        settings.pixelLighting = settings.glow = true;
        RenderDevice& device = *currentDevice();
        openDeviceWindow(device, settings, false);
        {
            World world;
            world.setUp(&device, settings);
            EXPECT_EQ(world.combinesLights(), c.combinesLights);
            EXPECT_EQ(world.glowEffect()->kind, c.glow);
        }
        resetOverlayResources();
        d3d9::resetModule();
        RenderSystem::instance().reset();
    }
}

}  // namespace
}  // namespace QEL::test
