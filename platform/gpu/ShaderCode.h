// The hand-over between the run-time HLSL compiler (platform/hlsl) and the device
// (platform/gpu): a compiled program as the OpenGL backend consumes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::gpu {

enum class ShaderStage { Vertex, Pixel };

// The GLSL a device compiles: desktop GL 3.3 core, or OpenGL ES 3.0 (WebGL2 and ES contexts),
// whose varyings meet by name rather than by location and whose floats need a precision.
enum class GlslDialect { Desktop330, Es300 };

// A sampler of the program, bound to texture stage `samplerIndex` (0-7) before a draw.
struct SamplerSlot {
    std::string glslName;   // uniform name in `glsl`
    uint32_t samplerIndex;  // the HLSL sampler register, as the constant table reports it
};

struct ShaderCode {
    ShaderStage stage = ShaderStage::Vertex;
    GlslDialect dialect = GlslDialect::Desktop330;
    // Complete source in `dialect` ("#version 330 core" or "#version 300 es"). Vertex inputs and the varyings between the
    // stages use the fixed locations of Semantics.h; gl_Position is already in OpenGL's
    // clip conventions (see Semantics.h).
    std::string glsl;
    // The std140 uniform block holding every uniform value of the program ("" if none),
    // and its size in bytes. The constant table writes values into this storage through
    // Device::setShaderConstants; the device uploads it before a draw.
    std::string constantBlockName;
    uint32_t constantBlockSize = 0;
    std::vector<SamplerSlot> samplers;
};

}  // namespace QEL::gpu
