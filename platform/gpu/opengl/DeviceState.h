// The state a device holds on behalf of its caller, in the caller's terms (codes and
// records as set). The OpenGL backend derives GL state, generated programs and uniform
// values from it at draw time.
#pragma once

#include "platform/gpu/Drawing.h"
#include "platform/gpu/Lighting.h"
#include "platform/gpu/ResourceChecks.h"
#include "platform/gpu/States.h"
#include "platform/gpu/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

namespace QEL::gpu::gl {

inline constexpr uint32_t stageStateCount = 29;
inline constexpr uint32_t samplerStateCount = 11;

// Uniform groups; each carries a version so a program uploads a group only when it changed.
enum class UniformGroup { World, Projection, TextureMatrices, Viewport, Lights, Material, Fog, Pixel, Points, Count };

class DeviceState {
public:
    // Direct3D 9's defaults; the depth test is on when there is an automatic depth buffer.
    explicit DeviceState(bool depthBuffer);

    uint32_t renderState(RenderState state) const { return renderStates[static_cast<uint32_t>(state)]; }
    float renderFloat(RenderState state) const { return bitsFloat(renderState(state)); }
    bool renderFlag(RenderState state) const { return renderState(state) != 0; }
    // False when the code is outside the table.
    bool setRenderState(RenderState state, uint32_t value);

    uint32_t stageState(uint32_t stage, TextureStageState state) const
    {
        return stageStates[stage][static_cast<uint32_t>(state)];
    }
    bool setStageState(uint32_t stage, TextureStageState state, uint32_t value);

    uint32_t samplerState(uint32_t sampler, SamplerState state) const
    {
        return samplerStates[sampler][static_cast<uint32_t>(state)];
    }
    bool setSamplerState(uint32_t sampler, SamplerState state, uint32_t value);

    const Matrix& transform(TransformType type) const { return matrices[slot(type)]; }
    bool setTransform(TransformType type, const Matrix& matrix);

    void setLight(uint32_t index, const Light& light);
    // False when enabling would exceed maxActiveLights.
    bool enableLight(uint32_t index, bool enable);
    // The enabled lights in index order; a light enabled without being set is Direct3D's
    // default white directional light along +z.
    std::array<const Light*, maxActiveLights> activeLights(uint32_t& count) const;

    const Material& material() const { return currentMaterial; }
    void setMaterial(const Material& material);

    uint64_t version(UniformGroup group) const { return versions[static_cast<std::size_t>(group)]; }
    // Marks a group changed by state kept outside this object (the viewport).
    void touch(UniformGroup group) { ++versions[static_cast<std::size_t>(group)]; }

private:
    void touchForRenderState(RenderState state);
    // Index into `matrices`: world, view, projection, then the texture transforms.
    static std::size_t slot(TransformType type);

    std::array<uint32_t, renderStateCount> renderStates{};
    std::array<std::array<uint32_t, stageStateCount>, maxTextureStages> stageStates{};
    std::array<std::array<uint32_t, samplerStateCount>, maxTextureStages> samplerStates{};
    std::array<Matrix, 3 + maxTextureStages> matrices;
    std::map<uint32_t, Light> lights;
    std::set<uint32_t> enabledLights;
    Material currentMaterial;
    std::array<uint64_t, static_cast<std::size_t>(UniformGroup::Count)> versions{};
};

}  // namespace QEL::gpu::gl
