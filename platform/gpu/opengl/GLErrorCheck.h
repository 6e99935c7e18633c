// Checked builds (those that keep asserts: debug and sanitizer) stop at the first GL error
// the driver reports, naming it, instead of drawing on with a broken state. The driver tells
// through its debug output (GL 4.3, or KHR_debug on older versions), which it is asked for
// with a debug context.
#pragma once

#include "platform/gpu/opengl/GLApi.h"

namespace QEL::gpu::gl {

#ifdef NDEBUG
inline constexpr bool glErrorsStopTheProgram = false;
#else
inline constexpr bool glErrorsStopTheProgram = true;
#endif

// Asks SDL for a debug context for the contexts made from now on.
void requestDebugContext();

// From now on, a GL call that fails on the current context prints the driver's message and
// aborts. False when the context offers no debug output.
bool stopOnGLErrors();

}  // namespace QEL::gpu::gl
