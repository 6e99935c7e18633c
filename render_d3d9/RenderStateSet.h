#pragma once

#include "graphics/RenderStateSet.h"

namespace QEL::d3d9 {

// Sends each flagged entry, in index order, as the device render state it drives.
class RenderStateSet : public QEL::RenderStateSet {
public:
    void apply() override;
};

}  // namespace QEL::d3d9
