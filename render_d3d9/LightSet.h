#pragma once

#include "graphics/LightSet.h"

namespace QEL::d3d9 {

// Sets and enables lights 0 .. lightCount - 1 and disables light lightCount; lights above
// keep their enable state.
class LightSet : public QEL::LightSet {
public:
    void apply() override;
};

}  // namespace QEL::d3d9
