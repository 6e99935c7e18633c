#pragma once

#include <cstdint>

#include "platform/gpu/Device.h"

namespace QEL::d3d9 {

// The device address mode of an engine one (wrap, mirror, clamp, border, mirror once);
// wrap for an unknown mode.
gpu::TextureAddress deviceAddressMode(int mode);

// ADDRESSU, ADDRESSV, ADDRESSW of the sampler.
void applyAddressModes(gpu::Device& device, uint32_t sampler, int u, int v, int w);

// MAGFILTER, MINFILTER, MIPFILTER of filter mode 0-4, and MAXANISOTROPY for mode 4
// (anisotropic); an unknown mode sets nothing.
void applyFilter(gpu::Device& device, uint32_t sampler, int filter, int maxAnisotropy);

}  // namespace QEL::d3d9
