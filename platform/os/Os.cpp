/*
 * Forwards keyboard, counter, cursor and debug calls to one Backend: the installed replacement, or
 * an SDL backend built on first use. setBackend empties the shared Desktop before it swaps, so the
 * next backend starts without old windows or messages.
 */
#include "platform/os/Os.h"

#include "platform/os/Desktop.h"
#include "platform/os/SdlBackend.h"

namespace QEL::os {

namespace {

Backend* installed = nullptr;

Backend& sdlBackend()
{
    static SdlBackend sdl;
    return sdl;
}

}  // namespace

Desktop& desktop()
{
    static Desktop state;
    return state;
}

Backend& backend()
{
    return installed ? *installed : sdlBackend();
}

void setBackend(Backend* replacement)
{
    Desktop& state = desktop();
    // Windows go first, while the backend that opened them is still installed; the loop relies on
    // destroyWindow shrinking the list.
    while (!state.windows.empty())
        destroyWindow(state.windows.back().get());
    state.classes.clear();
    state.queue.clear();
    state.cursorCounter = 0;
    installed = replacement;
    backend().setCursorVisible(true);
}

int16_t getAsyncKeyState(int virtualKey)
{
    // The state is read as of now, so input that has arrived must be looked at first.
    backend().pumpEvents();
    return backend().isKeyHeld(virtualKey) ? static_cast<int16_t>(0x8000) : int16_t{0};
}

bool queryPerformanceCounter(int64_t& count)
{
    if (backend().counterFrequency() == 0) {
        count = 0;
        return false;
    }
    count = backend().counter();
    return true;
}

bool queryPerformanceFrequency(int64_t& frequency)
{
    frequency = backend().counterFrequency();
    return frequency != 0;
}

int showCursor(bool show)
{
    int& counter = desktop().cursorCounter;
    // The backend is told when the counter crosses between 0 and -1: two hides (-1, -2) need two
    // shows before the cursor returns.
    const bool wasVisible = counter >= 0;
    counter += show ? 1 : -1;
    if ((counter >= 0) != wasVisible)
        backend().setCursorVisible(counter >= 0);
    return counter;
}

void outputDebugString(const char* text)
{
    backend().writeDebugText(text);
}

}  // namespace QEL::os
