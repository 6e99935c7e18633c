#include "platform/gpu/opengl/CompiledInterface.h"

#include "platform/gpu/opengl/FixedFunctionShaders.h"

#include <regex>

namespace QEL::gpu::gl {

namespace {

uint8_t componentsOf(const std::string& type)
{
    if (type == "float")
        return 1;
    if (type == "vec2")
        return 2;
    if (type == "vec3")
        return 3;
    return 4;
}

std::string colourOutputName(const std::string& glsl)
{
    static const std::regex located(
        R"(layout\s*\(\s*location\s*=\s*0\s*\)\s*out\s+(?:highp\s+|mediump\s+)?vec4\s+(\w+)\s*;)");
    static const std::regex plain(R"((?:^|\n)\s*out\s+(?:highp\s+|mediump\s+)?vec4\s+(\w+)\s*;)");
    std::smatch match;
    if (std::regex_search(glsl, match, located) || std::regex_search(glsl, match, plain))
        return match[1];
    return {};
}

}  // namespace

VaryingLayout declaredVaryings(const std::string& glsl, bool outputs)
{
    static const std::regex declaration(
        R"(layout\s*\(\s*location\s*=\s*(\d+)\s*\)\s*(?:(?:flat|smooth|noperspective|centroid)\s+)*(in|out)\s+(?:(?:highp|mediump|lowp)\s+)?(float|vec2|vec3|vec4)\s+\w+\s*;)");
    VaryingLayout layout;
    const std::string direction = outputs ? "out" : "in";
    for (auto it = std::sregex_iterator(glsl.begin(), glsl.end(), declaration); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        const unsigned long location = std::stoul(match[1]);
        if (match[2] == direction && location < varyingCount)
            layout.components[location] = componentsOf(match[3]);
    }
    return layout;
}

std::string withAlphaTest(const std::string& glsl)
{
    static const std::regex mainFunction(R"(\bvoid\s+main\s*\(\s*(?:void\s*)?\))");
    const std::string output = colourOutputName(glsl);
    if (output.empty() || !std::regex_search(glsl, mainFunction))
        return glsl;
    std::string text = std::regex_replace(glsl, mainFunction, "void qel_programMain()");
    text += "\n" + alphaTestFunction() + "void main() {\n    qel_programMain();\n    if (!qel_alphaPasses(" + output +
            ".a)) discard;\n}\n";
    return text;
}

}  // namespace QEL::gpu::gl
