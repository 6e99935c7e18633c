/*
 * Holds the fixed list of shader files and expands it into compile requests. Each file is read
 * once; then, for each on/off setting of its options, a preamble is put in front of the text and
 * every entry pair is requested with the result. Both halves of a pair therefore carry the same
 * source.
 */
#include "tools/shadertable/GamePrograms.h"

#include "core/Exception.h"
#include "graphics/GpuProgram.h"
#include "graphics/ShaderOptions.h"

#include <fstream>
#include <sstream>

namespace QEL::shadertable {

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. As listed it expands to 8 pairs for glow, 2 for zfill, 32 for perpixel (2 pairs x 16
// settings) and 2 for fog.
const std::vector<ShaderFile>& gameShaderFiles()
{
    // The option names are every name the callers set for a file, used by the source or not:
    // each one is part of the text the engine compiles.
    static const std::vector<ShaderFile> files{
        {"shaders/glow.sh",
         {{"vs_glow", ProfileVS11, "ps_glow", ProfilePS20},
          {"vs_quad", ProfileVS11, "ps_quad", ProfilePS11},
          {"vs_composite", ProfileVS11, "ps_composite", ProfilePS20},
          {"vs_emissive", ProfileVS11, "ps_emissive", ProfilePS20}},
         {"optTextured"}},
        {"shaders/zfill.sh", {{"vs_main", ProfileVS11, "ps_main", ProfilePS11}}, {"optTexture"}},
        {"shaders/perpixel.sh",
         {{"vs_main", ProfileVS11, "ps_main", ProfilePS20}, {"vs_lights", ProfileVS30, "ps_lights", ProfilePS30}},
         {"optBumpMap", "optEmissive", "optSpecMap", "optSpecular"}},
        {"shaders/fog.sh", {{"vs_main", ProfileVS11, "ps_main", ProfilePS20}}, {"optAdditive"}},
    };
    return files;
}

namespace {

// Binary mode keeps line endings as they are on disk, since the text becomes part of the request.
std::string readText(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw Exception("QEL Shader Table", "Missing shader file", "Cannot read " + path.string() + ".");
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

const char* profileText(int profile)
{
    return findShaderProfile(profile)->text;
}

// The options set as the bits of `combination` say (bit i: options[i]).
std::string optionPreamble(const ShaderFile& file, unsigned combination)
{
    ShaderOptions options;
    // An option whose bit is clear is still set, to false. For perpixel, combination 5 (binary
    // 0101) turns on optBumpMap and optSpecMap.
    for (size_t i = 0; i < file.options.size(); ++i)
        options.setBool(file.options[i], (combination >> i) & 1);
    return options.generatePreamble();
}

}  // namespace

std::vector<PairRequest> gameProgramPairs(const std::filesystem::path& sourceRoot)
{
    std::vector<PairRequest> requests;
    for (const ShaderFile& file : gameShaderFiles()) {
        const std::string text = readText(sourceRoot / file.path);
        for (unsigned combination = 0; combination < 1u << file.options.size(); ++combination) {
            const std::string source = optionPreamble(file, combination) + text;
            for (const ProgramPair& pair : file.pairs)
                requests.push_back({{source, pair.vertexEntry, profileText(pair.vertexProfile)},
                                    {source, pair.pixelEntry, profileText(pair.pixelProfile)}});
        }
    }
    return requests;
}

}  // namespace QEL::shadertable
