/*
 * Moves an SDL window between covering its display and standing framed and centred, by a fixed
 * sequence of SDL calls.
 */
#include "platform/gpu/opengl/GLWindowMode.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace QEL::gpu::gl {

void coverDisplay(SDL_Window* window)
{
    SDL_Rect bounds{};
    // A failed display lookup gives a negative index, which becomes display 0.
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) == 0) {
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void showAsWindow(SDL_Window* window, int width, int height)
{
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, width, height);
    // Centring uses the window's current size, so the new size is set first.
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

}  // namespace QEL::gpu::gl
