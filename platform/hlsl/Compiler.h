// platform/hlsl: the run-time HLSL compiler of the render module. DX9-era HLSL (one entry
// point, a vs_* or ps_* profile) becomes GLSL for the OpenGL device plus a constant table;
// any error or warning yields the messages and no code.
#pragma once

#include "platform/gpu/ShaderCode.h"
#include "platform/hlsl/ConstantTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace QEL::hlsl {

struct CompileResult {
    std::optional<gpu::ShaderCode> code;  // present exactly when `messages` is empty
    ConstantTable constants;              // empty without code
    std::string messages;
};

// `profile` is a shader-model profile text ("vs_1_1", "ps_2_0", ...); it chooses the stage.
// `dialect` is the GLSL the device compiles (Device::glslDialect()).
CompileResult compile(std::string_view source, std::string_view entry, std::string_view profile,
                      gpu::GlslDialect dialect = gpu::GlslDialect::Desktop330);

}  // namespace QEL::hlsl
