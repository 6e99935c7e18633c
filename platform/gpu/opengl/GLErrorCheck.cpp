#include "platform/gpu/opengl/GLErrorCheck.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

namespace QEL::gpu::gl {

namespace {

// Errors of GL calls only: a shader that fails to compile is reported too, but the code
// that compiled it reads the log and refuses it.
bool callError(GLenum source, GLenum type)
{
    return source == GL_DEBUG_SOURCE_API && type == GL_DEBUG_TYPE_ERROR;
}

void GLAPIENTRY stopAtGLError(GLenum source, GLenum type, GLuint id, GLenum, GLsizei, const GLchar* message,
                              const void*)
{
    if (!callError(source, type))
        return;
    std::fprintf(stderr, "GL error %u: %s\n", id, message);
    std::fflush(stderr);
    std::abort();
}

bool debugOutputOffered()
{
    return epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug");
}

}  // namespace

void requestDebugContext()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
}

bool stopOnGLErrors()
{
    if (!debugOutputOffered())
        return false;
    glEnable(GL_DEBUG_OUTPUT);
    // Reported inside the failing call, so the abort's stack shows who made it.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    // Nothing else is sent: a debug context also reports performance hints and notes.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    glDebugMessageControl(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    glDebugMessageCallback(stopAtGLError, nullptr);
    return true;
}

}  // namespace QEL::gpu::gl
