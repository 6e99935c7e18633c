#pragma once

#include <array>

#include "graphics/DeviceObject.h"
#include "graphics/Light.h"

namespace QEL {

// Up to eight fixed-function lights. apply (module) sets and enables lights
// 0 .. lightCount-1 and disables the next one.
class LightSet : public DeviceObject {
public:
    static constexpr int MaxLights = 8;

    virtual void apply() = 0;

    // Ignored when eight lights are held.
    void addLight(const Light& light);
    void clearLights() { lightCount = 0; }

    int lightCount = 0;
    std::array<Light, MaxLights> lights{};
};

}  // namespace QEL
