// Renders a level the way the game's follow camera shows it, without playing, so that
// content can be looked at from scripts (headless under Xvfb via scripts/headless.sh):
//   qel_levelshot <assets folder> <level file> <player x> <player y> <output .tga>
//                 [--vertex] [--clear=r,g,b] [--fog=<density>] [--size=<w>x<h>]
// Player positions are world units; the camera sits where it settles behind a player
// standing still there. The figures stand as they do before anything moves: the ninja
// at the given position facing right, each zombie at its start facing left (the way it
// first walks), each cannon unturned.

#include "game/GameSettings.h"
#include "collision/Camera.h"
#include "game_framework/SceneFile.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "graphics/SceneInstance.h"
#include "graphics/World.h"
#include "render_d3d9/Module.h"
#include "render_d3d9/ModuleState.h"
#include "tools/ContentError.h"
#include "tools/TextureWriters.h"

#include "core/Exception.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

using namespace QEL;

struct Options {
    std::string assets, level, output;
    float x = 0, y = 0;
    bool vertex = false;
    Vector4 clear{0, 0, 0, 1};
    float fog = 0;
    int width = 640, height = 480;
};

Options parseOptions(int argc, char** argv)
{
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--vertex") options.vertex = true;
        else if (arg.rfind("--clear=", 0) == 0) {
            std::istringstream values(arg.substr(8));
            char comma;
            values >> options.clear.x >> comma >> options.clear.y >> comma >> options.clear.z;
        } else if (arg.rfind("--fog=", 0) == 0) options.fog = tools::parseNumber(arg.substr(6), "--fog");
        else if (arg.rfind("--size=", 0) == 0) {
            std::istringstream values(arg.substr(7));
            char times;
            values >> options.width >> times >> options.height;
        } else positional.push_back(arg);
    }
    if (positional.size() != 5)
        throw tools::ContentError("usage: qel_levelshot <assets> <level> <x> <y> <output.tga> [options]");
    options.assets = positional[0];
    options.level = positional[1];
    options.x = tools::parseNumber(positional[2], "x");
    options.y = tools::parseNumber(positional[3], "y");
    options.output = positional[4];
    return options;
}

// Shows a model of the World's scene cache at a position, turned about y.
void standModel(World& world, const std::string& model, const Vector3& position, float yaw)
{
    SceneInstance* instance = world.getScene(model)->instantiate(world);
    instance->setPlacement({position, fromAxisAngle({0, 1, 0}, yaw), 1.0f});
}

void standFigures(World& world, const SceneFile& level, const Options& options)
{
    constexpr float halfTurn = 1.5707964f;
    standModel(world, "ninja_stay.qel3d", {options.x, options.y, 0}, -halfTurn);
    for (const SceneEntityRecord& record : level.entityRecords) {
        if (record.typeName == "zombie") standModel(world, "zombie_stay.QEL3D", record.placement.position, halfTurn);
        if (record.typeName == "cannon") standModel(world, "cannon.qel3d", record.placement.position, 0);
    }
}

tools::Image toImage(const std::vector<uint8_t>& rgba, int width, int height)
{
    tools::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            image.at(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
        }
    return image;
}

void render(const Options& options)
{
    d3d9::registerModule();
    RenderSystem::instance().loadModule("d3d9");
    RenderDevice* device = RenderSystem::instance().createDevice();
    device->create(options.width, options.height, 1, 3, 0, 0);

    GameSettings settings = GameSettings::startUpValues();
    settings.pixelLighting = !options.vertex;
    settings.width = options.width;
    settings.height = options.height;
    World world;
    world.clearColour = options.clear;
    world.fogDensity = options.fog;
    world.setUp(device, settings);
    world.setAssetPath(options.assets + "/");
    world.camera->setPerspective(60, 1.333f, 1, 1000);
    SceneFile* level = world.getScene(options.level);
    level->instantiate(world);
    standFigures(world, *level, options);
    // Where the follow camera settles: 180 units in front of the play plane, 35 above.
    world.camera->lookAt({options.x, options.y + 35, -180}, {options.x, options.y, 0}, {0, 1, 0}, 0);
    world.renderFrame();
    std::vector<uint8_t> rgba = d3d9::module().d3dDevice->readBackBuffer(gpu::PixelOrder::RGBA);
    tools::writeBinaryFile(options.output, tools::encodeTga(toImage(rgba, options.width, options.height), false));
}

} // namespace

int main(int argc, char** argv)
{
    try {
        render(parseOptions(argc, argv));
    } catch (const QEL::tools::ContentError& e) {
        std::fprintf(stderr, "qel_levelshot: %s\n", e.what());
        return 1;
    } catch (const QEL::Exception& e) {
        std::fprintf(stderr, "qel_levelshot: %s: %s: %s\n", e.module.c_str(), e.error.c_str(), e.description.c_str());
        return 1;
    }
    return 0;
}
