/*
 * Translates the engine's filter and address modes into Direct3D 9 sampler states. Two constant
 * tables hold the device values and the engine's mode number is the row index, so the rows must
 * stay in the engine's order. Nothing is kept between calls: a mode is checked against the table
 * size, its row is read and the values go straight to the device for the given sampler.
 */
#include "render_d3d9/SamplerStates.h"

#include <iterator>

namespace QEL::d3d9 {

namespace {

using gpu::TextureFilter;

struct FilterStates {
    TextureFilter mag;
    TextureFilter min;
    TextureFilter mip;
    bool anisotropic;
};

// Indexed by the engine's TextureFilter.
constexpr FilterStates Filters[] = {
    {TextureFilter::Point, TextureFilter::Point, TextureFilter::None, false},
    {TextureFilter::Linear, TextureFilter::Point, TextureFilter::Point, false},
    {TextureFilter::Linear, TextureFilter::Linear, TextureFilter::Point, false},
    {TextureFilter::Linear, TextureFilter::Linear, TextureFilter::Linear, false},
    {TextureFilter::Linear, TextureFilter::Anisotropic, TextureFilter::Anisotropic, true},
};

// Indexed by the engine's AddressMode.
constexpr gpu::TextureAddress AddressModes[] = {
    gpu::TextureAddress::Wrap,   gpu::TextureAddress::Mirror,     gpu::TextureAddress::Clamp,
    gpu::TextureAddress::Border, gpu::TextureAddress::MirrorOnce,
};

}  // namespace

// The range test guards the table lookup at both ends: mode 3 gives Border, while 5 and -1 give
// Wrap.
gpu::TextureAddress deviceAddressMode(int mode)
{
    return mode >= 0 && mode < static_cast<int>(std::size(AddressModes)) ? AddressModes[mode]
                                                                         : gpu::TextureAddress::Wrap;
}

void applyAddressModes(gpu::Device& device, uint32_t sampler, int u, int v, int w)
{
    device.setSamplerState(sampler, gpu::SamplerState::AddressU, static_cast<uint32_t>(deviceAddressMode(u)));
    device.setSamplerState(sampler, gpu::SamplerState::AddressV, static_cast<uint32_t>(deviceAddressMode(v)));
    device.setSamplerState(sampler, gpu::SamplerState::AddressW, static_cast<uint32_t>(deviceAddressMode(w)));
}

// An unknown mode returns before the first state is sent, so the sampler keeps its whole earlier
// filter. Mode 1, for example, sends Linear, Point and Point for mag, min and mip.
void applyFilter(gpu::Device& device, uint32_t sampler, int filter, int maxAnisotropy)
{
    if (filter < 0 || filter >= static_cast<int>(std::size(Filters)))
        return;
    const FilterStates& states = Filters[filter];
    device.setSamplerState(sampler, gpu::SamplerState::MagFilter, static_cast<uint32_t>(states.mag));
    device.setSamplerState(sampler, gpu::SamplerState::MinFilter, static_cast<uint32_t>(states.min));
    device.setSamplerState(sampler, gpu::SamplerState::MipFilter, static_cast<uint32_t>(states.mip));
    // Modes 0 to 3 leave the sampler's MaxAnisotropy at its earlier value.
    if (states.anisotropic)
        device.setSamplerState(sampler, gpu::SamplerState::MaxAnisotropy, static_cast<uint32_t>(maxAnisotropy));
}

}  // namespace QEL::d3d9
