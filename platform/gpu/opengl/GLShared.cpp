/*
 * Makes the shared GL context current before objects use it, and refuses once detach has cleared
 * it.
 */
#include "platform/gpu/opengl/GLShared.h"

#include <SDL2/SDL.h>

namespace QEL::gpu::gl {

bool GLShared::activate()
{
    if (!context)
        return false;
    if (SDL_GL_GetCurrentContext() != context)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), static_cast<SDL_GLContext>(context));
    return true;
}

}  // namespace QEL::gpu::gl
