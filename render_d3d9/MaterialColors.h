#pragma once

#include "graphics/MaterialColors.h"

namespace QEL::d3d9 {

// Sends the whole material.
class MaterialColors : public QEL::MaterialColors {
public:
    void apply() override;
};

}  // namespace QEL::d3d9
