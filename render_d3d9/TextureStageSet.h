#pragma once

#include "graphics/TextureStageSet.h"

namespace QEL::d3d9 {

// Sends the flagged groups of each stage, then switches off the stage after the last one
// whenever the stage count differs from the previous set's.
class TextureStageSet : public QEL::TextureStageSet {
public:
    void apply() override;
};

}  // namespace QEL::d3d9
