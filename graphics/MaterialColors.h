#pragma once

#include "core/Vector4.h"
#include "graphics/DeviceObject.h"

namespace QEL {

// The fixed-function material (colours r, g, b, a), applied whole by the module.
class MaterialColors : public DeviceObject {
public:
    virtual void apply() = 0;

    Vector4 diffuse{1, 1, 1, 1};
    Vector4 ambient{1, 1, 1, 1};
    Vector4 specular{0, 0, 0, 0};
    Vector4 emissive{0, 0, 0, 0};
    float power = 1;
};

}  // namespace QEL
