#pragma once

// The engine's dialogs on GTK: the console window where error reports wait for "Ok", and
// the options dialog the game fills and reads through control ids. Nothing outside this
// folder includes GTK.

#include "platform/ui/ConsoleWindowGtk.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/OptionsControls.h"
#include "platform/ui/OptionsDialogWindow.h"
