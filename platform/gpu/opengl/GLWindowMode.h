// The device window's place on the screen for full-screen and windowed presentation.
#pragma once

struct SDL_Window;

namespace QEL::gpu::gl {

// Covers the window's whole display. A window manager is asked for its full-screen state;
// without one nobody would honour that request, so the window is first made borderless
// and given the display's place and size itself.
void coverDisplay(SDL_Window* window);

// Back from covering the display: a framed window of the given size, centred.
void showAsWindow(SDL_Window* window, int width, int height);

}  // namespace QEL::gpu::gl
