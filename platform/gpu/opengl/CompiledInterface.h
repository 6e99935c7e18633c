// What the OpenGL backend reads from, and adds to, the GLSL of a compiled program.
#pragma once

#include "platform/gpu/opengl/FixedFunctionKey.h"

#include <string>

namespace QEL::gpu::gl {

// The varyings a program declares with explicit locations: its outputs for a vertex
// program, its inputs for a pixel program.
VaryingLayout declaredVaryings(const std::string& glsl, bool outputs);

// A pixel program with the alpha test applied to its colour output after its own main.
// The text is returned unchanged when it has no colour output to test.
std::string withAlphaTest(const std::string& glsl);

}  // namespace QEL::gpu::gl
