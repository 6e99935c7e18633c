// GLSL text of the generated fixed-function programs, and the pieces compiled programs
// share with them. Uniform names start with "qel_" so they never meet a compiled
// program's own names.
#pragma once

#include "platform/gpu/opengl/FixedFunctionKey.h"

#include <string>

namespace QEL::gpu::gl {

std::string fixedVertexSource(const VertexKey& key);
std::string fixedPixelSource(const PixelKey& key);

// `bool qel_alphaPasses(float alpha)`, comparing the 8-bit alpha with the reference as the
// alpha test does; reads the uniforms qel_alphaFunc and qel_alphaRef.
std::string alphaTestFunction();

// The expression that widens a varying of `components` components (named `name`) to a
// vec4, filling missing components with 0 and w with 1.
std::string widenToVec4(const std::string& name, uint32_t components);

}  // namespace QEL::gpu::gl
