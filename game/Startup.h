// The program from start to end: settings, render device and options dialog, sound and
// full screen, World and Game with the five entity kinds, the level table, then the title
// menu and the levels in turn until Exit. Every Exception that escapes ends in the
// console's error report.
#pragma once

#include <functional>

namespace QEL {

class OptionsHardware;
struct GameSettings;

// Shows the options dialog over the hardware's answers: true for Play, with the settings
// updated; false for Exit.
using OptionsDialogRunner = std::function<bool(const OptionsHardware&, GameSettings&)>;

// Makes the game's data folder the current one before anything is read; without it the
// current folder is taken to be the data folder.
using DataFolderEntry = std::function<void()>;

// The process's exit code: 0 after Exit (in the options dialog or the title menu), 1 after
// an error report.
int runGame(const OptionsDialogRunner& runOptionsDialog, const DataFolderEntry& enterDataFolder = {});

}  // namespace QEL
