// What the OpenGL backend reads from, and adds to, the GLSL of a compiled program.
#pragma once

#include "platform/gpu/opengl/FixedFunctionKey.h"

#include <string>

namespace QEL::gpu::gl {

// The varyings a program declares, by explicit location or by the name of a location
// (varyingName): its outputs for a vertex program, its inputs for a pixel program.
VaryingLayout declaredVaryings(const std::string& glsl, bool outputs);

// A pixel program with the alpha test applied to its colour output after its own main.
// The text is returned unchanged when it has no colour output to test.
std::string withAlphaTest(const std::string& glsl);

// A vertex program for an ES context, which reads packed colours only as R, G, B, A bytes
// and has no point size outside the program: each four-component input has red and blue
// swapped when its bit (1 << location) is set in the uniform qel_swapRedBlue, and
// a program that does not size its points gets the point size of the render state.
std::string withEsVertexInputs(const std::string& glsl);

}  // namespace QEL::gpu::gl
