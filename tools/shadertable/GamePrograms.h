// Every program the engine compiles for the game: each shader file's vertex and pixel entry
// points with the profiles the World and the glow ask for, under every combination of the
// bool options those callers switch. The source text is built as the engine builds it, so a
// prebuilt program is found by the same text at run time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace QEL::shadertable {

struct ProgramPair {
    const char* vertexEntry;
    int vertexProfile;  // the engine's profile numbers (graphics/GpuProgram.h)
    const char* pixelEntry;
    int pixelProfile;
};

struct ShaderFile {
    const char* path;  // relative to the source root
    std::vector<ProgramPair> pairs;
    std::vector<const char*> options;
};

const std::vector<ShaderFile>& gameShaderFiles();

struct ProgramRequest {
    std::string source;  // exactly the text the engine passes to the compiler
    std::string entry;
    std::string profile;  // profile text
};

struct PairRequest {
    ProgramRequest vertex;
    ProgramRequest pixel;
};

// Every pair under every option combination of every file; reads the files under
// `sourceRoot`. Throws an Exception for a missing file.
std::vector<PairRequest> gameProgramPairs(const std::filesystem::path& sourceRoot);

}  // namespace QEL::shadertable
