/*
 * Records fixed-function stage settings in memory: each setter stores its values and raises the
 * flag of its group, so a group set to its default value still differs from one that was not set.
 */
#include "graphics/TextureStage.h"

namespace QEL {

void TextureStage::setTexture(Texture* stageTexture)
{
    texture = stageTexture;
    textureSet = true;
}

void TextureStage::setAddressModes(int u, int v, int w)
{
    addressU = u;
    addressV = v;
    addressW = w;
    addressSet = true;
}

void TextureStage::setFilter(int stageFilter, int anisotropy)
{
    filter = stageFilter;
    maxAnisotropy = anisotropy;
    filterSet = true;
}

void TextureStage::setColorOp(int operation, int argument1, int argument2)
{
    colorOp = operation;
    colorArg1 = argument1;
    colorArg2 = argument2;
    // Operation and arguments carry separate flags; both go up here, while colorArg0 and its flag
    // stay as they were.
    colorOpSet = true;
    colorArgsSet = true;
}

void TextureStage::setAlphaOp(int operation, int argument1, int argument2)
{
    alphaOp = operation;
    alphaArg1 = argument1;
    alphaArg2 = argument2;
    alphaOpSet = true;
    alphaArgsSet = true;
}

void TextureStage::setTexCoordIndex(int index)
{
    texCoordIndex = index;
    texCoordIndexSet = true;
}

}  // namespace QEL
