/*
 * Builds the two kinds of overlay pass, each with one texture stage and a blend mode. The stage
 * decides how the element's colour meets the image, the blend how the result meets the screen.
 */
#include "graphics/OverlayPasses.h"

#include <memory>

#include "graphics/Texture2D.h"

namespace QEL {

namespace {

void setBlend(Pass& pass, uint32_t source, uint32_t destination)
{
    RenderStateSet* states = pass.getRenderStates();
    if (states != nullptr) {
        states->setState(RenderState::SourceBlend, source);
        states->setState(RenderState::DestinationBlend, destination);
    }
    pass.useRenderStates();
}

void addStage(Pass& pass, const TextureStage& stage)
{
    if (TextureStageSet* stages = pass.getTextureStages())
        stages->addStage(stage);
    pass.useTextureStages();
}

}  // namespace

Pass* createTexturedOverlayPass(const std::string& imageFile, bool alphaBlend)
{
    // Held by a unique_ptr until release, so an exception while loading the image frees the pass.
    auto pass = std::make_unique<TexturedOverlayPass>();
    pass->image.loadFile(imageFile);
    TextureStage stage;
    stage.setTexture(pass->image.texture);
    // Modulate multiplies: a texel of 0.5 under an element colour of 0.5 gives 0.25.
    stage.setColorOp(StageOp::Modulate, StageArg::Texture, StageArg::Diffuse);
    stage.setAlphaOp(StageOp::Modulate, StageArg::Texture, StageArg::Diffuse);
    stage.setFilter(FilterMagLinear, 0);
    addStage(*pass, stage);
    if (alphaBlend)
        setBlend(*pass, Blend::SourceAlpha, Blend::InverseSourceAlpha);
    else
        setBlend(*pass, Blend::One, Blend::One);
    // Added pictures ignore alpha in the blend, so they fade through the element's colour, while
    // alpha-blended ones fade through its alpha.
    return pass.release();
}

Pass* createPlainOverlayPass()
{
    auto pass = std::make_unique<Pass>();
    TextureStage stage;
    // SelectArg2 takes the diffuse argument alone, so the stage needs no texture.
    stage.setColorOp(StageOp::SelectArg2, StageArg::Texture, StageArg::Diffuse);
    stage.setAlphaOp(StageOp::SelectArg2, StageArg::Texture, StageArg::Diffuse);
    addStage(*pass, stage);
    setBlend(*pass, Blend::SourceAlpha, Blend::InverseSourceAlpha);
    return pass.release();
}

}  // namespace QEL
