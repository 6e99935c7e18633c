// F, the unit the level benchmark states frame times in: the time of one full-screen pass
// that reads one trilinear-filtered RGBA8 texture with one/one blending, on the device and
// at the resolution the levels are drawn with. Machines of one kind differ in speed, but a
// frame's cost in F stays put.
#pragma once

#include <cstdint>

#include "platform/gpu/Device.h"

namespace QEL::bench {

// Milliseconds of one pass: the slope between frames of 1 and 9 passes (each cleared
// first and waited for after), the median over several runs. To be called on a device
// that has drawn nothing yet; it leaves the states it changes as a new device has them.
double measureFillUnit(gpu::Device& device, uint32_t width, uint32_t height);

}  // namespace QEL::bench
