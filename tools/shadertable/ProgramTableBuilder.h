// The program table of the game: every program it asks for, compiled by the HLSL compiler.
#pragma once

#include "platform/gpu/ShaderCode.h"
#include "platform/hlsl/ProgramTable.h"

#include <filesystem>
#include <vector>

namespace QEL::shadertable {

// Throws an Exception with the compiler's messages when a program does not compile.
hlsl::ProgramTable buildGameProgramTable(const std::filesystem::path& sourceRoot,
                                         const std::vector<gpu::GlslDialect>& dialects);

}  // namespace QEL::shadertable
