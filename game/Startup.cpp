/*
 * Runs the program from the options dialog to the last menu. runGame() wraps play(), which loads
 * the device, lets the dialog adjust the settings or cancel, starts the sound, opens the window,
 * builds the World and the Game, loads the levels and then alternates menu and levels. An
 * Exception from any of these steps ends in report(). The result is 0 for a normal end or a
 * cancelled dialog and 1 for an error.
 */
#include "game/Startup.h"

#include <memory>
#include <string>

#include "collision/Camera.h"
#include "core/Exception.h"
#include "game/Cannon.h"
#include "game/CollisionEntity.h"
#include "game/FrameTimeDisplay.h"
#include "game/GameSettings.h"
#include "game/LevelTable.h"
#include "game/LoadingScreen.h"
#include "game/PauseScreen.h"
#include "game/Player.h"
#include "game/SoundEmitter.h"
#include "game/TitleMenu.h"
#include "game/Zombie.h"
#include "game/options/SystemOptionsHardware.h"
#include "game_framework/Game.h"
#include "graphics/RenderDevice.h"
#include "graphics/RenderSystem.h"
#include "world/World.h"
#include "platform/os/Os.h"
#include "render_d3d9/Module.h"
#include "sound/ReverbProperties.h"
#include "sound/SoundSystem.h"

namespace QEL {

namespace {

constexpr int MixRate = 44100;
constexpr int SoundChannels = 16;
constexpr Vector4 StartClearColour{0.15f, 0.1f, 0.025f, 1};
constexpr float StartFogDensity = 0.0025f;

// The levels' scenes live in the World's cache: the table must not outlast it.
struct LevelTableScope {
    ~LevelTableScope() { levelTable().clear(); }
};

}  // namespace

RenderDevice& loadRenderDevice(gpu::ShaderModel reported)
{
    // The module has to be registered before it is loaded by name.
    d3d9::registerModule(reported);
    RenderSystem& renderSystem = RenderSystem::instance();
    renderSystem.loadModule("d3d9");
    return *renderSystem.createDevice();
}

void startSound(SoundSystem& sound, const GameSettings& settings)
{
    sound.init(settings.soundDriver, MixRate, SoundChannels, settings.hardwareSound);
    sound.setReverb(REVERB_PRESET_CAVE);
}

void openFullScreen(RenderDevice& device, const GameSettings& settings)
{
    openDeviceWindow(device, settings, true);
}

void openDeviceWindow(RenderDevice& device, const GameSettings& settings, bool fullscreen)
{
    device.create(settings.width, settings.height, 1, Depth24Stencil8, fullscreen ? 1 : 0, 0);
}

void setUpWorld(World& world, RenderDevice& device, const GameSettings& settings, SoundSystem& sound)
{
    world.clearColour = StartClearColour;
    world.fogDensity = StartFogDensity;
    world.setUp(&device, settings);
    world.setAssetPath("assets/");
    World::setSoundSystem(&sound);
}

void setUpGame(Game& game, World& world)
{
    game.setWorld(&world);
    // The kinds that scene files may place, in this order.
    game.registerEntity("player", new Player());
    game.registerEntity("collision", new CollisionEntity());
    game.registerEntity("zombie", new Zombie());
    game.registerEntity("cannon", new Cannon());
    game.registerEntity("sound", new Sound());
    world.camera->setPerspective(60, 1.333f, 1, 1000);
    // Reaches the sound system through its singleton, so the callback holds no reference to a
    // local object.
    game.pauseSounds = [](bool paused) { SoundSystem::instance()->pauseSounds(paused); };
    // Has to run after the options dialog, which is handed the settings that hold the key
    // bindings.
    leaveOutPlayerKeys(game.pauseKeys, GameSettings::instance());
}

namespace {

// The title menu and the levels in turn, a fresh menu for every showing, until Exit.
void alternateMenuAndLevels(Game& game, World& world, FrameListener& frameTimes)
{
    while (true) {
        TitleMenu menu;
        menu.frameListener = &frameTimes;
        // A false result ends the program's loop; otherwise the levels run and a new menu follows.
        if (!menu.run())
            return;
        playAllLevels(game, world);
    }
}

int play(const OptionsDialogRunner& runOptionsDialog, const DataFolderEntry& enterDataFolder, const CommandLine& line)
{
    // May be empty, in which case the step is left out.
    if (enterDataFolder)
        enterDataFolder();
    GameSettings& settings = GameSettings::instance();
    settings = GameSettings::startUpValues();
    RenderDevice& device = loadRenderDevice(line.shaderModel);
    SoundSystem& sound = *SoundSystem::instance();
    // The dialog is given the device and the sound system before either is started. No window is
    // open yet and the cursor is not hidden, so cancelling can simply return.
    if (!runOptionsDialog(SystemOptionsHardware(device, sound), settings))
        return 0;

    os::showCursor(false);
    startSound(sound, settings);
    openDeviceWindow(device, settings, !line.windowed);
    {
        // Destruction runs backwards through this block: pause screen, frame times, level table,
        // game, then the World, so what was built on the World goes before it. New objects that
        // use the World belong below it.
        auto loading = std::make_unique<LoadingScreen>();
        loading->show("Loading");
        World world;
        setUpWorld(world, device, settings, sound);
        Game game;
        setUpGame(game, world);
        const LevelTableScope levels;
        // index counts from 0: index 0 of 3 levels reads "Loading level 1 of 3". The callback uses
        // the loading screen, so it must not be called after the reset below.
        registerLevels(world, [&loading](size_t index, size_t count) {
            loading->show("Loading level " + std::to_string(index + 1) + " of " + std::to_string(count));
        });
        loading.reset();
        FrameTimeDisplay frameTimes(world);
        game.frameListener = &frameTimes;
        PauseScreen pauseScreen(world);
        // Holds a reference to the local pause screen, so the game may call it only while this
        // block runs.
        game.showPause = [&pauseScreen](bool paused) { pauseScreen.show(paused); };
        alternateMenuAndLevels(game, world, frameTimes);
    }
    os::showCursor(true);
    return 0;
}

// The one handler of the program. Whatever was built has been unwound by now; what
// remains is the full-screen window and the sound output.
int report(const Exception& error)
{
    os::showCursor(true);
    // There may be no device if the failure came early. The window goes before the message is
    // displayed, so that it cannot cover it.
    if (RenderDevice* device = currentDevice())
        device->destroy();
    SoundSystem::shutdown();
    error.display();
    os::showCursor(true);
    return 1;
}

}  // namespace

int runGame(const OptionsDialogRunner& runOptionsDialog, const DataFolderEntry& enterDataFolder,
            const CommandLine& line)
{
    // Catches Exception and what derives from it; other types pass through to the caller.
    try {
        return play(runOptionsDialog, enterDataFolder, line);
    } catch (const Exception& error) {
        return report(error);
    }
}

}  // namespace QEL
