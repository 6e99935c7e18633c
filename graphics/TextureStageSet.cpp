/*
 * Appends stages by value and keeps a null-texture record behind them, at index 0 while empty.
 */
#include "graphics/TextureStageSet.h"

namespace QEL {

TextureStageSet::TextureStageSet()
{
    stages[0].setTexture(nullptr);
}

void TextureStageSet::addStage(const TextureStage& stage)
{
    if (stageCount >= MaxStages)
        return;
    stages[stageCount++] = stage;
    // After the eighth stage this writes stages[8], the extra slot of the array.
    stages[stageCount].setTexture(nullptr);
}

}  // namespace QEL
