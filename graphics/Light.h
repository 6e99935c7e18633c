#pragma once

#include "core/Vector3.h"
#include "core/Vector4.h"

namespace QEL {

enum LightType : int {
    LightPoint = 0,
    LightDirectional = 1,
};

// A fixed-function light. Intensity at distance d is
// 1 / (attenuation0 + attenuation1 * d + attenuation2 * d * d), zero beyond range.
struct Light {
    virtual ~Light() = default;

    int type = LightPoint;
    Vector4 colour{1, 1, 1, 1};
    Vector3 position{0, 0, 0};
    Vector3 direction{0, 0, 0};
    float range = 100;
    float attenuation0 = 1;
    float attenuation1 = 0;
    float attenuation2 = 0;
    float theta = 0;  // spot cone
    float phi = 0;
};

}  // namespace QEL
