// HLSL text to SPIR-V with glslang's HLSL front end in its DX9-compatible mode, keeping each
// stage input's and output's semantic as a decoration, plus what SPIR-V no longer tells:
// the declared type and register of each global constant, in declaration order.
#pragma once

#include "platform/gpu/ShaderCode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QEL::hlsl {

// A global uniform of the source, whether used or not.
struct GlobalDeclaration {
    enum class Kind { Bool, Int, UInt, Float, Sampler, Other };
    std::string name;
    Kind kind = Kind::Other;
    std::optional<uint32_t> explicitRegister;  // register(sN) or register(cN)
};

struct FrontEndResult {
    std::vector<uint32_t> spirv;  // empty when `messages` is not
    std::vector<GlobalDeclaration> globals;
    std::string messages;  // errors and warnings, "" on a clean compile
};

FrontEndResult translateHlsl(std::string_view source, std::string_view entry, gpu::ShaderStage stage);

}  // namespace QEL::hlsl
