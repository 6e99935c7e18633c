/*
 * Sends a set of fixed-function texture stages to the device. apply() gives each stage to a
 * short-lived StageWriter, which sends just the settings whose flags are set, so the others keep
 * what an earlier set left on the device. Sampler states and code translation are left to the
 * shared helpers. The stage count of the last applied set is kept in the module state, shared by
 * all sets, and decides whether the first unused stage has to be switched off.
 */
#include "render_d3d9/TextureStageSet.h"

#include <iterator>

#include "graphics/Texture.h"
#include "render_d3d9/Conversions.h"
#include "render_d3d9/ModuleState.h"
#include "render_d3d9/SamplerStates.h"
#include "render_d3d9/StateTranslation.h"

namespace QEL::d3d9 {

namespace {

using gpu::TextureStageState;

// Pairs a device state with its value, because the generation modes are spread over two different
// states.
struct Generation {
    TextureStageState state;
    uint32_t value;
};

// Indexed by the engine's texture-coordinate generation mode; other modes send nothing.
constexpr Generation Generations[] = {
    {TextureStageState::TextureTransformFlags, gpu::textureTransformFlags::Disable},
    {TextureStageState::TextureTransformFlags, gpu::textureTransformFlags::Projected},
    {TextureStageState::TexCoordIndex, gpu::texCoordIndex::CameraSpaceNormal},
    {TextureStageState::TexCoordIndex, gpu::texCoordIndex::CameraSpacePosition},
    {TextureStageState::TexCoordIndex, gpu::texCoordIndex::CameraSpaceReflectionVector},
    {TextureStageState::TexCoordIndex, gpu::texCoordIndex::SphereMap},
};

// Writes to one stage of one device. It holds the device by reference, so it must not outlive it.
class StageWriter {
public:
    StageWriter(gpu::Device& device, uint32_t stage) : device(device), stage(stage) {}

    void set(TextureStageState state, uint32_t value) { device.setTextureStageState(stage, state, value); }
    void argument(TextureStageState state, int code) { set(state, stageArgument(code)); }

    // Null unbinds the stage's texture. send() gets here only when textureSet is true, so a null
    // texture is then a request to clear the stage.
    void texture(Texture* texture)
    {
        if (texture != nullptr)
            texture->bind(static_cast<int>(stage));
        else
            device.setTexture(stage, nullptr);
    }

    void generation(int mode)
    {
        if (mode >= 0 && mode < static_cast<int>(std::size(Generations)))
            set(Generations[mode].state, Generations[mode].value);
    }

    // The coordinate index goes out after the generation mode, so it replaces a mode sent
    // on the same device state.
    void send(const TextureStage& s)
    {
        if (s.textureSet)
            texture(s.texture);
        // The stage number doubles as the sampler number, so these states apply to the texture
        // bound above.
        if (s.addressSet)
            applyAddressModes(device, stage, s.addressU, s.addressV, s.addressW);
        if (s.filterSet)
            applyFilter(device, stage, s.filter, s.maxAnisotropy);
        if (s.colorOpSet)
            set(TextureStageState::ColorOp, stageOperation(s.colorOp));
        if (s.colorArgsSet) {
            argument(TextureStageState::ColorArg1, s.colorArg1);
            argument(TextureStageState::ColorArg2, s.colorArg2);
        }
        if (s.colorArg0Set)
            argument(TextureStageState::ColorArg0, s.colorArg0);
        if (s.alphaOpSet)
            set(TextureStageState::AlphaOp, stageOperation(s.alphaOp));
        if (s.alphaArgsSet) {
            argument(TextureStageState::AlphaArg1, s.alphaArg1);
            argument(TextureStageState::AlphaArg2, s.alphaArg2);
        }
        if (s.alphaArg0Set)
            argument(TextureStageState::AlphaArg0, s.alphaArg0);
        if (s.resultArgSet)
            argument(TextureStageState::ResultArg, s.resultArg);
        if (s.texCoordGenerationSet)
            generation(s.texCoordGeneration);
        if (s.transformSet)
            device.setTransform(gpu::textureTransform(stage), toGpu(s.transform));
        // Replaces the value of modes 2 to 5, which use TexCoordIndex too. Modes 0 and 1 write
        // TextureTransformFlags and stay in force beside the index.
        if (s.texCoordIndexSet)
            set(TextureStageState::TexCoordIndex, static_cast<uint32_t>(s.texCoordIndex));
    }

    // In Direct3D 9 a disabled colour operation ends the blending cascade at that stage, so later
    // stages need no call of their own.
    void switchOff()
    {
        device.setTexture(stage, nullptr);
        set(TextureStageState::ColorOp, static_cast<uint32_t>(gpu::TextureOp::Disable));
        set(TextureStageState::AlphaOp, static_cast<uint32_t>(gpu::TextureOp::Disable));
    }

private:
    gpu::Device& device;
    uint32_t stage;
};

}  // namespace

void TextureStageSet::apply()
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    for (int i = 0; i < stageCount; ++i)
        StageWriter(*d3dDevice, static_cast<uint32_t>(i)).send(stages[i]);
    // A reference, so the assignment at the end updates the module's count for the next set.
    int& lastStageCount = module().lastStageCount;
    // Going from 3 stages to 1 sends stage 0 and switches off stage 1. With an unchanged count,
    // the stage after the last was already switched off when that count was first applied.
    if (stageCount != lastStageCount)
        StageWriter(*d3dDevice, static_cast<uint32_t>(stageCount)).switchOff();
    lastStageCount = stageCount;
}

}  // namespace QEL::d3d9
