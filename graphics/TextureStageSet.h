#pragma once

#include <array>

#include "graphics/DeviceObject.h"
#include "graphics/TextureStage.h"

namespace QEL {

// Up to eight texture stages. The record after the last stage added unbinds its texture,
// so applying the set also switches off the stage that follows.
class TextureStageSet : public DeviceObject {
public:
    static constexpr int MaxStages = 8;

    TextureStageSet();

    virtual void apply() = 0;
    virtual bool applyAndConfirm()
    {
        apply();
        return true;
    }

    // Ignored when eight stages are held.
    void addStage(const TextureStage& stage);

    int stageCount = 0;
    std::array<TextureStage, MaxStages + 1> stages{};
};

}  // namespace QEL
