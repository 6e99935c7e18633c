// The program from start to end: settings, render device and options dialog, sound and
// full screen, World and Game with the five entity kinds, the level table, then the title
// menu and the levels in turn until Exit. Every Exception that escapes ends in the
// console's error report.
#pragma once

#include <functional>

#include "game/CommandLine.h"
#include "platform/gpu/ShaderModel.h"

namespace QEL {

class Game;
class OptionsHardware;
class RenderDevice;
class SoundSystem;
class World;
struct GameSettings;

// Shows the options dialog over the hardware's answers: true for Play, with the settings
// updated; false for Exit.
using OptionsDialogRunner = std::function<bool(const OptionsHardware&, GameSettings&)>;

// Makes the game's data folder the current one before anything is read; without it the
// current folder is taken to be the data folder.
using DataFolderEntry = std::function<void()>;

// The process's exit code: 0 after Exit (in the options dialog or the title menu), 1 after
// an error report. The command line's choices: a window instead of full screen, the shader
// model the device reports.
int runGame(const OptionsDialogRunner& runOptionsDialog, const DataFolderEntry& enterDataFolder = {},
            const CommandLine& line = {});

// The steps of the start-up after the options dialog, in the order the game takes them;
// also for programs that play the levels another way (the level benchmark).
//
// Loads the "d3d9" render module and returns its device, which reports the given shader
// model when it draws through OpenGL.
RenderDevice& loadRenderDevice(gpu::ShaderModel reported = gpu::ShaderModel::Three);
// Sound at 44100 Hz on 16 channels with the chosen driver, and the cave reverb.
void startSound(SoundSystem& sound, const GameSettings& settings);
// The chosen resolution, full screen, 32-bit colour, depth with stencil.
void openFullScreen(RenderDevice& device, const GameSettings& settings);
// The same in a window of the chosen size.
void openDeviceWindow(RenderDevice& device, const GameSettings& settings, bool fullscreen);
// The World's start colours, set-up, asset folder and sound system.
void setUpWorld(World& world, RenderDevice& device, const GameSettings& settings, SoundSystem& sound);
// The Game drawing into the World, the five entity kinds, the camera's lens, and sound that
// pauses while the game's window is in the background.
void setUpGame(Game& game, World& world);

}  // namespace QEL
