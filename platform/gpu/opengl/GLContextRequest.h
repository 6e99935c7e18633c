// Which GL context the backend asks SDL for. Desktop builds make OpenGL 3.3 core contexts
// unless the environment variable QEL_GL_ES is set to 1, which asks for OpenGL ES 3.0 ones
// (to run the ES flavour natively, as the tests do); the web build always asks for ES 3.0,
// which the browser gives as WebGL2.
#pragma once

namespace QEL::gpu::gl {

bool esContextWanted();

// Sets SDL's attributes for the contexts made from now on.
void requestContext(bool es);

}  // namespace QEL::gpu::gl
