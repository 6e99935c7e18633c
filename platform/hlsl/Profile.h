// Shader-model profiles the compiler accepts. The profile only selects the stage; its
// instruction and register limits are not enforced.
#pragma once

#include "platform/gpu/ShaderCode.h"

#include <optional>
#include <string_view>

namespace QEL::hlsl {

// The stage of a profile text ("vs_1_1", "ps_2_0", ...), or nothing for an unknown text.
std::optional<gpu::ShaderStage> stageOfProfile(std::string_view profile);

}  // namespace QEL::hlsl
