/*
 * Maps a shader-model profile text to its stage by exact, case-sensitive match against a fixed
 * list, so "VS_2_0" finds nothing.
 */
#include "platform/hlsl/Profile.h"

#include <array>
#include <utility>

namespace QEL::hlsl {

namespace {

using gpu::ShaderStage;

// The 11 must follow the rows: too large a number leaves entries with an empty text, which an
// empty profile would match.
constexpr std::array<std::pair<std::string_view, ShaderStage>, 11> profiles{{
    {"vs_1_1", ShaderStage::Vertex},
    {"vs_2_0", ShaderStage::Vertex},
    {"vs_3_0", ShaderStage::Vertex},
    {"ps_1_1", ShaderStage::Pixel},
    {"ps_1_2", ShaderStage::Pixel},
    {"ps_1_3", ShaderStage::Pixel},
    {"ps_1_4", ShaderStage::Pixel},
    {"ps_2_0", ShaderStage::Pixel},
    {"ps_2_a", ShaderStage::Pixel},
    {"ps_2_b", ShaderStage::Pixel},
    {"ps_3_0", ShaderStage::Pixel},
}};

}  // namespace

std::optional<ShaderStage> stageOfProfile(std::string_view profile)
{
    for (const auto& [text, stage] : profiles)
        if (text == profile)
            return stage;
    return std::nullopt;
}

}  // namespace QEL::hlsl
