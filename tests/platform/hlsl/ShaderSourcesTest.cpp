/*
 * Compiles the shader files on disk with the engine's entry points and profiles. For each file the
 * test reads the source once, then puts a block of bool constants in front of it for each
 * combination of options and compiles the listed programs from the result. Paths are relative, so
 * the working directory must hold the shaders folder.
 */
#include "platform/hlsl/Compiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace QEL::hlsl {
namespace {

struct Program {
    const char* entry;
    const char* profile;
};

// The game's shader files with the programs the engine compiles from them and the bool
// options it switches, in byte-wise name order as the engine's preamble lists them.
struct ShaderFile {
    const char* path;
    std::vector<Program> programs;
    std::vector<const char*> options;
};

// An option's place in its list is its bit number in preamble(). Four options give 16
// combinations, so the four programs of perpixel.sh are compiled 64 times.
const std::vector<ShaderFile> shaderFiles{
    {"shaders/glow.sh",
     {{"vs_glow", "vs_1_1"},
      {"ps_glow", "ps_2_0"},
      {"vs_quad", "vs_1_1"},
      {"ps_quad", "ps_1_1"},
      {"vs_composite", "vs_1_1"},
      {"ps_composite", "ps_2_0"},
      {"vs_emissive", "vs_1_1"},
      {"ps_emissive", "ps_2_0"}},
     {"optTextured"}},
    {"shaders/zfill.sh", {{"vs_main", "vs_1_1"}, {"ps_main", "ps_1_1"}}, {"optTexture"}},
    {"shaders/perpixel.sh",
     {{"vs_main", "vs_1_1"}, {"ps_main", "ps_2_0"}, {"vs_lights", "vs_3_0"}, {"ps_lights", "ps_3_0"}},
     {"optBumpMap", "optEmissive", "optSpecMap", "optSpecular"}},
    {"shaders/fog.sh", {{"vs_main", "vs_1_1"}, {"ps_main", "ps_2_0"}}, {"optAdditive"}},
};

// Bit i switches options[i]: for perpixel.sh, bits 5 (binary 0101) makes optBumpMap and optSpecMap
// true and the other two false.
std::string preamble(const std::vector<const char*>& options, unsigned bits)
{
    std::string text;
    for (size_t i = 0; i < options.size(); ++i)
        text += std::string("static const bool ") + options[i] + ((bits >> i) & 1 ? " = true;\n" : " = false;\n");
    return text;
}

// Every program of every file compiles cleanly under every combination of its options.
TEST(ShaderSources, CompileWithEveryOptionCombination)
{
    ASSERT_TRUE(std::filesystem::is_directory("shaders"))
        << "no shaders/ in " << std::filesystem::current_path() << ": run it from the source folder, as ctest does";
    for (const ShaderFile& file : shaderFiles) {
        std::ifstream stream(file.path, std::ios::binary);
        ASSERT_TRUE(stream) << file.path << " is missing";
        std::ostringstream text;
        text << stream.rdbuf();
        // The bound is two to the number of options; an empty list would still give one pass with
        // no constants.
        for (unsigned bits = 0; bits < (1u << file.options.size()); ++bits) {
            const std::string source = preamble(file.options, bits) + text.str();
            for (const Program& program : file.programs) {
                const CompileResult result = compile(source, program.entry, program.profile);
                EXPECT_TRUE(result.code) << file.path << " " << program.entry << " with options\n"
                                         << preamble(file.options, bits) << result.messages;
            }
        }
    }
}

}  // namespace
}  // namespace QEL::hlsl
