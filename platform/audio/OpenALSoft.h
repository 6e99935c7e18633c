// OpenAL Soft's extensions: effects (EFX) for the reverb, the loopback device, direct
// channels and the output limiter. The browser's OpenAL has none of them, nor their
// headers; there QEL_OPENAL_SOFT is 0, reverb is absent and nothing can be rendered
// into a buffer.
#pragma once

#if __has_include(<AL/efx.h>)
#define QEL_OPENAL_SOFT 1
#include <AL/alext.h>
#include <AL/efx.h>
#else
#define QEL_OPENAL_SOFT 0
#endif
