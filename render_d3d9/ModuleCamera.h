#pragma once

#include "collision/Camera.h"

namespace QEL::d3d9 {

// A camera whose matrices go to the device and to the automatic shader values.
class ModuleCamera : public Camera {
public:
    void applyProjection() override;
    void applyView() override;
};

}  // namespace QEL::d3d9
