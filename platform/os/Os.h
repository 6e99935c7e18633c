// The operating-system layer: windows and their message queue, keyboard state, the
// high-resolution counter, the cursor and debug output, shaped after the Win32 calls
// the engine was designed around. Real work is done by the installed Backend.
#pragma once

#include <cstdint>

#include "platform/os/Messages.h"
#include "platform/os/VirtualKeys.h"
#include "platform/os/Window.h"

namespace QEL::os {

// The key's state right now: the high bit (0x8000) is set while the key is held.
int16_t getAsyncKeyState(int virtualKey);

// The counter, in counts of queryPerformanceFrequency. False when there is no counter.
bool queryPerformanceCounter(int64_t& count);

// Counts per second; false (and 0) when there is no counter.
bool queryPerformanceFrequency(int64_t& frequency);

// Raises or lowers the cursor's display counter by one and returns the new value. The
// cursor is visible while the counter is 0 or more; it starts at 0.
int showCursor(bool show);

// Writes the text unchanged to the debug output (standard error on the SDL backend).
void outputDebugString(const char* text);

}  // namespace QEL::os
