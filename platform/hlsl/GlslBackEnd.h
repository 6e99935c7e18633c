// SPIR-V of one entry point to GLSL (desktop 3.3 core or ES 3.00) for the OpenGL device with
// SPIRV-Cross, and the reflection of the constants that code reads: values in one std140
// block, samplers on texture stages. Inputs and outputs are placed by semantic, and vertex
// programs end in OpenGL's clip conventions.
#pragma once

#include "platform/gpu/ShaderCode.h"
#include "platform/hlsl/ConstantPacking.h"
#include "platform/hlsl/HlslFrontEnd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::hlsl {

struct BackEndResult {
    gpu::ShaderCode code;
    std::vector<Constant> constants;  // in declaration order
    std::string messages;             // "" when the translation succeeded
};

BackEndResult translateSpirv(const std::vector<uint32_t>& spirv, gpu::ShaderStage stage,
                             const std::vector<GlobalDeclaration>& globals, gpu::GlslDialect dialect);

}  // namespace QEL::hlsl
