// Soak run: the game cycled for a set time on the OpenGL device and the silent sound
// output. After the game's own start-up steps (settings, the "d3d9" module, sound, full
// screen, World, Game and its entity kinds, the level table), each cycle shows the title
// menu and chooses Play, plays the six levels through the game's level loop by their
// recorded timelines at 60 steps a second of game time, drawing one frame every six steps
// so that a cycle takes minutes rather than a quarter of an hour on a software renderer.
// The resident memory is printed every minute of wall time; at the end, its growth from the
// end of the first cycle to the end of the last. Exits with 1 when that growth reaches
// 1 MB or a level did not reach its gate.
//
// Needs a display and runs from the repository root (scripts/soak.sh does both):
//   qel_soak [minutes after the first cycle, 30 if not given]
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <string>

#include "bench/ResidentMemory.h"
#include "core/Exception.h"
#include "game/GameSettings.h"
#include "game/LevelTable.h"
#include "game/Startup.h"
#include "game/TitleMenu.h"
#include "game_framework/Game.h"
#include "graphics/RenderDevice.h"
#include "world/World.h"
#include "platform/os/Os.h"
#include "platform/os/SdlBackend.h"
#include "sound/SoundSystem.h"
#include "tests/game/Timeline.h"

namespace QEL::bench {
namespace {

using Clock = std::chrono::steady_clock;
using Minutes = std::chrono::duration<double, std::ratio<60>>;

constexpr int LevelCount = 6;
// Steps of 1/60 s per drawn frame (the game's loop splits each frame into them).
constexpr int64_t StepsPerFrame = 6;
// The title menu is looked at for two seconds before Play is chosen.
constexpr int MenuFrames = 30;

// The real desktop for windows and events, with a clock that advances by six steps of
// 1/60 s at every reading, the keys that the timeline holds, and Return pressed once the menu has shown
// for a while. Prints the resident memory once a minute.
class SoakDesktop : public os::SdlBackend {
public:
    bool isKeyHeld(int virtualKey) override { return held.count(virtualKey) != 0; }
    int64_t counterFrequency() override { return 60; }
    int64_t counter() override
    {
        if (menuFramesLeft > 0 && --menuFramesLeft == 0)
            os::postMessage(nullptr, os::WM_KEYDOWN, os::VK_RETURN, 1);
        printMemoryEveryMinute();
        return ticks += StepsPerFrame;
    }

    void setKey(int virtualKey, bool down) { down ? (void)held.insert(virtualKey) : (void)held.erase(virtualKey); }
    void choosePlaySoon() { menuFramesLeft = MenuFrames; }

private:
    void printMemoryEveryMinute()
    {
        const Clock::time_point now = Clock::now();
        if (now < nextPrint)
            return;
        std::printf("minute %4.0f: resident %ld KB\n", Minutes(now - started).count(), residentKilobytes());
        nextPrint += std::chrono::minutes(1);
    }

    int64_t ticks = 0;
    int menuFramesLeft = 0;
    std::set<int> held;
    Clock::time_point started = Clock::now();
    Clock::time_point nextPrint = started;
};

// The levels after Play; false when one of them did not end at its gate.
bool playEveryLevel(Game& game, World& world, SoakDesktop& desktop,
                    const std::array<test::Timeline, LevelCount>& timelines)
{
    bool everyGate = true;
    for (int level = 1; level <= LevelCount; ++level) {
        game.add(
            new test::TimelineDriver(timelines[level - 1], [&](int key, bool down) { desktop.setKey(key, down); }));
        game.result = 0;  // the loop never clears it; the player sets 1 at the gate
        if (playLevel(game, world, levelTable().at(static_cast<size_t>(level - 1))) != 1) {
            std::printf("level %d did not end at its gate\n", level);
            everyGate = false;
        }
    }
    return everyGate;
}

// The title menu with Play chosen, then the six levels; false when one of them did not
// end at its gate.
bool playCycle(Game& game, World& world, SoakDesktop& desktop, const std::array<test::Timeline, LevelCount>& timelines)
{
    {
        TitleMenu menu;
        desktop.choosePlaySoon();
        if (!menu.run())
            return false;
    }
    return playEveryLevel(game, world, desktop, timelines);
}

// Cycles until `minutes` have passed after the first; the growth of resident memory since
// the end of the first cycle, in KB.
long cycleAndMeasure(Game& game, World& world, SoakDesktop& desktop,
                     const std::array<test::Timeline, LevelCount>& timelines, double minutes, bool& complete)
{
    complete = playCycle(game, world, desktop, timelines);
    const long baseline = residentKilobytes();
    const Clock::time_point start = Clock::now();
    std::printf("cycle 1 done: resident %ld KB, heap in use %ld KB\n", baseline, heapInUseKilobytes());
    int cycles = 1;
    while (Clock::now() - start < Minutes(minutes)) {
        complete = playCycle(game, world, desktop, timelines) && complete;
        std::printf("cycle %d done: resident %ld KB, heap in use %ld KB\n", ++cycles, residentKilobytes(),
                    heapInUseKilobytes());
    }
    const long growth = residentKilobytes() - baseline;
    std::printf("growth after cycle 1: %ld KB in %d more cycles and %.1f minutes%s\n", growth, cycles - 1,
                Minutes(Clock::now() - start).count(), complete ? "" : "; a level did not end at its gate");
    return growth;
}

// The game's start-up once, as the game takes it (its process-wide resources live until the
// process ends), then the cycles, then everything taken down again.
int soak(double minutes)
{
    std::array<test::Timeline, LevelCount> timelines;
    for (int level = 1; level <= LevelCount; ++level)
        timelines[level - 1] = test::readTimeline(test::timelinePath(level));
    SoakDesktop desktop;
    os::setBackend(&desktop);
    GameSettings& settings = GameSettings::instance();
    settings = GameSettings::startUpValues();
    RenderDevice& device = loadRenderDevice();
    SoundSystem& sound = *SoundSystem::instance();
    startSound(sound, settings);
    openFullScreen(device, settings);
    long growth = 0;
    bool complete = false;
    {
        World world;
        setUpWorld(world, device, settings, sound);
        Game game;
        setUpGame(game, world);
        registerLevels(world);
        growth = cycleAndMeasure(game, world, desktop, timelines, minutes, complete);
        levelTable().clear();
    }
    device.destroy();
    SoundSystem::shutdown();
    os::setBackend(nullptr);
    return growth < 1024 && complete ? 0 : 1;
}

}  // namespace
}  // namespace QEL::bench

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it comes, also into a file
    try {
        return QEL::bench::soak(argc > 1 ? std::atof(argv[1]) : 30);
    } catch (const QEL::Exception& error) {
        std::fprintf(stderr, "%s: %s: %s\n", error.module.c_str(), error.error.c_str(), error.description.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qel_soak: %s\n", error.what());
    }
    return 1;
}
