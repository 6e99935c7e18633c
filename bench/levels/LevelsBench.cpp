// The level benchmark: every level played by its recorded timeline through the game's own
// start-up (settings, the "d3d9" module on OpenGL, sound, World, Game and its entity kinds,
// the level table) and level loop, one frame drawn every k steps of 1/60 s. Prints, per
// mode and level, the median and 99th-percentile frame time in milliseconds and in F (one
// full-screen textured pass, measured first in the same window at the same resolution, see
// FillUnit.h), frames a second, draws and GL state calls per frame, programs linked during
// play and the resident memory.
//
// Needs a display (scripts/headless.sh starts one) and runs from the repository root:
//   scripts/headless.sh build/bench/levels/qel_levels_bench [--mode M] [--level N] [--every K]
//                                                            [--light-count]
// Modes: pixel (per-pixel, specular and glow at 640 x 480), vertex (640 x 480), pixel-1280
// (per-pixel, specular and glow at 1280 x 960). Without --mode each runs in a process of
// its own, so that the memory figures are its own. --light-count plays per-pixel at 640 x 480
// and prints, instead of times, the lights per drawn pixel of each level (LightCount.h).
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "bench/levels/FillUnit.h"
#include "bench/levels/FrameLog.h"
#include "bench/levels/LightCount.h"
#include "core/Exception.h"
#include "game/GameSettings.h"
#include "game/LevelTable.h"
#include "game/Startup.h"
#include "game_framework/Game.h"
#include "graphics/RenderDevice.h"
#include "world/World.h"
#include "platform/os/Backend.h"
#include "platform/os/SdlBackend.h"
#include "render_d3d9/ModuleState.h"
#include "sound/SoundSystem.h"
#include "tests/game/Timeline.h"

extern char** environ;

namespace QEL::bench {
namespace {

struct Mode {
    const char* name;
    bool pixelLighting;
    int width, height;
};

const Mode Modes[] = {{"pixel", true, 640, 480}, {"vertex", false, 640, 480}, {"pixel-1280", true, 1280, 960}};
constexpr int LevelCount = 6;

struct Options {
    std::string mode;  // empty: every mode
    int level = 0;     // 0: every level
    int every = 4;     // steps of 1/60 s per drawn frame
    bool lightCount = false;
};

// The real desktop for windows and events, with a clock that advances by k sixtieths of
// a second at every reading and the keys that the timeline holds.
class BenchDesktop : public os::SdlBackend {
public:
    explicit BenchDesktop(int stepsPerFrame) : stepsPerFrame(stepsPerFrame) {}

    bool isKeyHeld(int virtualKey) override { return held.count(virtualKey) != 0; }
    int64_t counterFrequency() override { return 60; }
    // Read once as the level loop starts and once per frame.
    int64_t counter() override
    {
        if (log)
            log->mark(gpu::glStatistics(*d3d9::module().d3dDevice).value_or(gpu::GLStatistics{}));
        if (lightCounter)
            lightCounter->countLastFrame();
        return ticks += stepsPerFrame;
    }

    void setKey(int virtualKey, bool down) { down ? (void)held.insert(virtualKey) : (void)held.erase(virtualKey); }

    FrameLog* log = nullptr;
    LightCounter* lightCounter = nullptr;

private:
    int stepsPerFrame;
    int64_t ticks = 0;
    std::set<int> held;
};

Options readOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--light-count") {
            options.lightCount = true;
            continue;
        }
        if (i + 1 == argc)
            throw std::runtime_error("option without a value: " + name);
        const char* value = argv[++i];
        if (name == "--mode")
            options.mode = value;
        else if (name == "--level")
            options.level = std::atoi(value);
        else if (name == "--every")
            options.every = std::atoi(value);
        else
            throw std::runtime_error("unknown option " + name);
    }
    if (options.lightCount) {
        if (!options.mode.empty() && options.mode != "pixel")
            throw std::runtime_error("--light-count counts in mode pixel");
        options.mode = "pixel";
    }
    if (options.level < 0 || options.level > LevelCount)
        throw std::runtime_error("levels are 1 to 6");
    // More than six steps a frame would be cut by the game's 0.1 s limit.
    if (options.every < 1 || options.every > 6)
        throw std::runtime_error("--every takes 1 to 6");
    return options;
}

const Mode& findMode(const std::string& name)
{
    for (const Mode& mode : Modes)
        if (name == mode.name)
            return mode;
    throw std::runtime_error("unknown mode " + name + " (pixel, vertex, pixel-1280)");
}

void printHeader()
{
    std::printf("%-10s %5s %6s %9s %8s %8s %6s %6s %6s %7s %11s %7s %7s %4s\n", "mode", "level", "frames", "median ms",
                "p99 ms", "median F", "p99 F", "F ms", "fps", "draws", "GL states", "linked", "RSS MB", "gate");
    std::fflush(stdout);
}

void printFigures(const Mode& mode, int level, const LevelFigures& f, double fillUnit, bool reachedGate)
{
    std::printf("%-10s %5d %6zu %9.1f %8.1f %8.1f %6.1f %6.2f %6.1f %7.1f %11.1f %7llu %7.0f %4s\n", mode.name, level,
                f.frames, f.medianMilliseconds, f.p99Milliseconds, f.medianMilliseconds / fillUnit,
                f.p99Milliseconds / fillUnit, fillUnit, f.medianMilliseconds > 0 ? 1000 / f.medianMilliseconds : 0,
                f.drawsPerFrame, f.stateCallsPerFrame, static_cast<unsigned long long>(f.programsLinked),
                f.residentMegabytes, reachedGate ? "yes" : "no");
    std::fflush(stdout);
}

// One level by its timeline; true when the ninja reached the gate within the budget.
bool playByTimeline(int level, Game& game, World& world, BenchDesktop& desktop, FrameLog& log)
{
    const test::Timeline timeline = test::readTimeline(test::timelinePath(level));
    game.add(new test::TimelineDriver(timeline, [&](int key, bool down) { desktop.setKey(key, down); }));
    game.result = 0;  // the loop never clears it; the player sets 1 at the gate
    desktop.log = &log;
    const int result = playLevel(game, world, levelTable().at(static_cast<size_t>(level - 1)));
    desktop.log = nullptr;
    return result == 1;
}

void runMode(const Mode& mode, const Options& options)
{
    BenchDesktop desktop(options.every);
    os::setBackend(&desktop);
    GameSettings& settings = GameSettings::instance();
    settings = GameSettings::startUpValues();
    settings.pixelLighting = settings.specular = settings.glow = mode.pixelLighting;
    settings.width = mode.width;
    settings.height = mode.height;

    RenderDevice& device = loadRenderDevice();
    SoundSystem& sound = *SoundSystem::instance();
    startSound(sound, settings);
    openFullScreen(device, settings);
    const double fillUnit = measureFillUnit(*d3d9::module().d3dDevice, static_cast<uint32_t>(mode.width),
                                            static_cast<uint32_t>(mode.height));
    {
        World world;
        setUpWorld(world, device, settings, sound);
        Game game;
        setUpGame(game, world);
        registerLevels(world);
        for (int level = 1; level <= LevelCount; ++level) {
            if (options.level != 0 && level != options.level)
                continue;
            FrameLog log;
            std::unique_ptr<LightCounter> lightCounter;
            if (options.lightCount)
                lightCounter = std::make_unique<LightCounter>(world);
            desktop.lightCounter = lightCounter.get();
            const bool reachedGate = playByTimeline(level, game, world, desktop, log);
            desktop.lightCounter = nullptr;
            if (lightCounter)
                printLightFigures(level, lightCounter->figures(), reachedGate);
            else
                printFigures(mode, level, log.figures(), fillUnit, reachedGate);
        }
        levelTable().clear();
    }
    device.destroy();
    SoundSystem::shutdown();
    os::setBackend(nullptr);
}

// Each mode in a process of its own, this program again with --mode.
int runEveryMode(char** argv, const Options& options)
{
    int failures = 0;
    for (const Mode& mode : Modes) {
        const std::string level = std::to_string(options.level), every = std::to_string(options.every);
        std::vector<const char*> arguments{argv[0],   "--mode",      mode.name,     "--level", level.c_str(),
                                           "--every", every.c_str(), "--no-header", nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, const_cast<char* const*>(arguments.data()),
                        environ) != 0)
            return 1;
        int status = 0;
        waitpid(child, &status, 0);
        failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace QEL::bench

int main(int argc, char** argv)
{
    using namespace QEL::bench;
    // A child started by runEveryMode: its parent printed the header.
    const bool header = !(argc > 1 && std::strcmp(argv[argc - 1], "--no-header") == 0);
    if (!header)
        --argc;
    try {
        const Options options = readOptions(argc, argv);
        if (header)
            options.lightCount ? printLightHeader() : printHeader();
        if (options.mode.empty())
            return runEveryMode(argv, options);
        runMode(findMode(options.mode), options);
        return 0;
    } catch (const QEL::Exception& error) {
        std::fprintf(stderr, "%s: %s: %s\n", error.module.c_str(), error.error.c_str(), error.description.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qel_levels_bench: %s\n", error.what());
    }
    return 1;
}
