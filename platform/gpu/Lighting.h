// Fixed-function light and material records, laid out as Direct3D 9's.
#pragma once

#include "platform/gpu/Types.h"

namespace QEL::gpu {

enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };

// A point light fades as 1 / (attenuation0 + attenuation1 * d + attenuation2 * d^2) and
// lights nothing beyond `range`; a directional light shines along `direction` everywhere.
// A spot light also fades from the inner cone `theta` to the outer cone `phi` (radians)
// with exponent `falloff`.
struct Light {
    LightType type = LightType::Point;
    ColorValue diffuse, specular, ambient;
    Vector position, direction;
    float range = 0;
    float falloff = 0;
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float theta = 0, phi = 0;
    bool operator==(const Light&) const = default;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
    bool operator==(const Material&) const = default;
};

}  // namespace QEL::gpu
