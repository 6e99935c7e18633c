// GLSL text of the generated fixed-function programs, and the pieces compiled programs
// share with them. Uniform names start with "qel_" so they never meet a compiled
// program's own names.
#pragma once

#include "platform/gpu/ShaderCode.h"
#include "platform/gpu/opengl/FixedFunctionKey.h"

#include <string>

namespace QEL::gpu::gl {

std::string fixedVertexSource(const VertexKey& key, GlslDialect dialect);
std::string fixedPixelSource(const PixelKey& key, GlslDialect dialect);

// The first lines of a program: version, and on ES the precision of every float, int and
// sampler (full, as on the desktop).
std::string programHeader(GlslDialect dialect);
// What goes before the in or out of the varying at `location`: its location on the
// desktop, nothing on ES, which has no locations for varyings.
std::string varyingLayout(int location, GlslDialect dialect);

// `bool qel_alphaPasses(float alpha)`, comparing the 8-bit alpha with the reference as the
// alpha test does; reads the uniforms qel_alphaFunc and qel_alphaRef.
std::string alphaTestFunction();

// The expression that widens a varying of `components` components (named `name`) to a
// vec4, filling missing components with 0 and w with 1.
std::string widenToVec4(const std::string& name, uint32_t components);

}  // namespace QEL::gpu::gl
