// Renders a level the way the game's follow camera shows it, without playing, so that
// content can be looked at from scripts (headless under Xvfb via scripts/headless.sh):
//   qel_levelshot <assets folder> <level file> <player x> <player y> <output .tga>
//                 [--vertex] [--no-glow] [--no-ninja] [--clear=r,g,b] [--fog=<density>]
//                 [--size=<w>x<h>] [--shader-model 2]
//   qel_levelshot --views <level source>
// Player positions are world units; the camera sits where it settles behind a player
// standing still there. A level of the game is drawn in its own clear colour and fog
// unless --clear or --fog say otherwise. --no-ninja leaves the ninja out, so that its
// pixels can be found by difference. --views prints "<name> <x> <y>" for the start,
// middle and end views of a level source. --shader-model 2 draws the reference frame, as
// a device of pixel shader 2.0 does (a pass per light, the reference glow).

#include "game/LevelLooks.h"
#include "tools/ContentError.h"
#include "tools/LevelViewer.h"
#include "tools/LevelViews.h"
#include "tools/TextureWriters.h"

#include "core/Exception.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

using namespace QEL;

struct Options {
    std::string assets, level, output, viewsOf;
    float x = 0, y = 0;
    tools::LevelViewer::Setup setup;
    bool ninja = true;
    Vector4 clear{0, 0, 0, 1};
    float fog = 0;
    bool lookGiven = false;
};

void useLevelLook(Options& options)
{
    if (options.lookGiven)
        return;
    if (const LevelLook* look = findLevelLook(options.level)) {
        options.clear = look->clearColour;
        options.fog = look->fogDensity;
    }
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--vertex")
            options.setup.vertexLighting = true;
        else if (arg == "--no-glow")
            options.setup.glow = false;
        else if (arg == "--no-ninja")
            options.ninja = false;
        else if (arg == "--views" && i + 1 < argc)
            options.viewsOf = argv[++i];
        else if (arg == "--shader-model" && i + 1 < argc && std::string(argv[i + 1]) == "2") {
            options.setup.shaderModel = gpu::ShaderModel::Two;
            ++i;
        } else if (arg.rfind("--clear=", 0) == 0) {
            std::istringstream values(arg.substr(8));
            char comma;
            values >> options.clear.x >> comma >> options.clear.y >> comma >> options.clear.z;
            options.lookGiven = true;
        } else if (arg.rfind("--fog=", 0) == 0) {
            options.fog = tools::parseNumber(arg.substr(6), "--fog");
            options.lookGiven = true;
        } else if (arg.rfind("--size=", 0) == 0) {
            std::istringstream values(arg.substr(7));
            char times;
            values >> options.setup.width >> times >> options.setup.height;
        } else
            positional.push_back(arg);
    }
    if (!options.viewsOf.empty())
        return options;
    if (positional.size() != 5)
        throw tools::ContentError("usage: qel_levelshot <assets> <level> <x> <y> <output.tga> [options]\n"
                                  "       qel_levelshot --views <level source>");
    options.assets = positional[0];
    options.level = positional[1];
    options.x = tools::parseNumber(positional[2], "x");
    options.y = tools::parseNumber(positional[3], "y");
    options.output = positional[4];
    useLevelLook(options);
    return options;
}

void printViews(const std::string& source)
{
    for (const tools::LevelView& view : tools::levelViews(tools::readLevel(source)))
        std::printf("%s %g %g\n", view.name.c_str(), view.x, view.y);
}

void render(const Options& options)
{
    tools::LevelViewer viewer(options.assets, options.setup);
    viewer.show(options.level, options.clear, options.fog);
    tools::writeBinaryFile(options.output,
                           tools::encodeTga(viewer.picture(options.x, options.y, {options.ninja, true}), false));
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        Options options = parseOptions(argc, argv);
        if (!options.viewsOf.empty())
            printViews(options.viewsOf);
        else
            render(options);
    } catch (const QEL::tools::ContentError& e) {
        std::fprintf(stderr, "qel_levelshot: %s\n", e.what());
        return 1;
    } catch (const QEL::Exception& e) {
        std::fprintf(stderr, "qel_levelshot: %s: %s: %s\n", e.module.c_str(), e.error.c_str(), e.description.c_str());
        return 1;
    }
    return 0;
}
