#pragma once

#include <memory>
#include <vector>

#include "graphics/GpuProgram.h"
#include "graphics/MaterialColors.h"
#include "graphics/RenderStateSet.h"
#include "graphics/TextureStageSet.h"

namespace QEL {

class ShaderConstant;

// A bundle of optional state objects and GPU programs applied as a whole. Each object is
// created through the current device when first asked for; only objects whose use flag
// is on are applied, so callers that fill one with get...() must also call use...().
class Pass {
public:
    Pass() = default;
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    virtual ~Pass();

    MaterialColors* getMaterialColors();
    RenderStateSet* getRenderStates();
    TextureStageSet* getTextureStages();
    GpuProgram* getVertexProgram();
    GpuProgram* getPixelProgram();

    void useMaterialColors();
    void useRenderStates();
    void useTextureStages();
    void useVertexProgram();
    void usePixelProgram();

    // Constants of the programs, applied after binding them, in the order added.
    void addVertexConstant(ShaderConstant* constant) { vertexConstants.push_back(constant); }
    void addPixelConstant(ShaderConstant* constant) { pixelConstants.push_back(constant); }

    // Material colours, render states, texture stages, vertex and pixel program (each if
    // in use), then the vertex and the pixel constants.
    void apply();

    std::vector<ShaderConstant*> vertexConstants;
    std::vector<ShaderConstant*> pixelConstants;

private:
    std::unique_ptr<MaterialColors> materialColors;
    std::unique_ptr<RenderStateSet> renderStates;
    std::unique_ptr<TextureStageSet> textureStages;
    std::unique_ptr<GpuProgram> vertexProgram;
    std::unique_ptr<GpuProgram> pixelProgram;
    bool materialColorsUsed = false;
    bool renderStatesUsed = false;
    bool textureStagesUsed = false;
    bool vertexProgramUsed = false;
    bool pixelProgramUsed = false;
};

}  // namespace QEL
