/*
 * Decides between a desktop core context and an ES one and passes the choice to SDL, which reads
 * the attributes when a context is created, so requestContext() has to run before
 * SDL_GL_CreateContext().
 */
#include "platform/gpu/opengl/GLContextRequest.h"

#include "platform/gpu/opengl/GLApi.h"
#include "platform/gpu/opengl/GLErrorCheck.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace QEL::gpu::gl {

bool esContextWanted()
{
    if constexpr (!desktopGLBuild)
        return true;
    const char* wanted = std::getenv("QEL_GL_ES");
    // Nothing but the exact text 1 asks for ES: an unset variable, an empty one and "true" all
    // give a desktop context.
    return wanted && std::strcmp(wanted, "1") == 0;
}

void requestContext(bool es)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if constexpr (desktopGLBuild && glErrorsStopTheProgram)
        requestDebugContext();
}

}  // namespace QEL::gpu::gl
