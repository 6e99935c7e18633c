#pragma once

#include <cstdint>

#include "platform/gpu/Lighting.h"

namespace QEL::d3d9 {

// Engine state codes to device values. Codes that start at 0 where the device's start at 1
// are sent plus one; a code outside its range becomes 0.
uint32_t blendFactor(uint32_t code);       // 0-14
uint32_t comparison(uint32_t code);        // 0-7
uint32_t stencilOperation(uint32_t code);  // 0-7
uint32_t blendOperation(uint32_t code);    // 0-4
uint32_t fillMode(uint32_t code);          // point, wireframe, solid
uint32_t cullMode(uint32_t code);          // none, clockwise, counter-clockwise
uint32_t shadeMode(uint32_t code);         // flat, Gouraud
uint32_t fogMode(uint32_t code);           // exp, exp2, linear keep their codes; else none
uint32_t materialSource(uint32_t code);    // colour 1, colour 2; else material
uint32_t asStored(uint32_t value);

// A stage operation (disable ... add smooth); an unknown one modulates.
uint32_t stageOperation(int code);
// A stage argument's source (diffuse, current, texture, specular, temporary; else diffuse),
// with the engine's complement bit 0x200 as the device's 0x10 and bit 0x400 kept as it is.
uint32_t stageArgument(int code);

// Types 1 and 2 shine along a direction; every other type is a point light.
gpu::LightType lightType(int type);

}  // namespace QEL::d3d9
