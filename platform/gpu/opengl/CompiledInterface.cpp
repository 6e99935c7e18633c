/*
 * Inspects and rewrites a program's GLSL as text, using regular expressions. One function collects
 * the declared varyings by location. The two rewriters rename the program's main to
 * qel_programMain and append a main that calls it, which lets them run code around the original
 * body. Both return the text unchanged when they find no main to rename.
 */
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

const std::regex& mainFunction()
{
    static const std::regex function(R"(\bvoid\s+main\s*\(\s*(?:void\s*)?\))");
    return function;
}

// An output at location 0 is tried before one without a layout. The plain pattern wants `out`
// first on its line, which keeps it from picking up an output given another location.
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
    // Group 1 or 4 is the location: given by a layout, or in the name.
    static const std::regex declaration(
        R"((?:layout\s*\(\s*location\s*=\s*(\d+)\s*\)\s*)?(?:(?:flat|smooth|noperspective|centroid)\s+)*\b(in|out)\s+(?:(?:highp|mediump|lowp)\s+)?(float|vec2|vec3|vec4)\s+(?:)"
        R"(qel_varying(\d+)|\w+)\s*;)");
    VaryingLayout layout;
    const std::string direction = outputs ? "out" : "in";
    for (auto it = std::sregex_iterator(glsl.begin(), glsl.end(), declaration); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        const std::string located = match[1].matched ? match[1].str() : match[4].str();
        if (located.empty() || match[2] != direction)
            continue;
        const unsigned long location = std::stoul(located);
        // Higher locations would index past the array, so they are dropped. `layout(location = 2)
        // in vec2 uv;` stores 2 in components[2].
        if (location < varyingCount)
            layout.components[location] = componentsOf(match[3]);
    }
    return layout;
}

std::string withAlphaTest(const std::string& glsl)
{
    const std::string output = colourOutputName(glsl);
    if (output.empty() || !std::regex_search(glsl, mainFunction()))
        return glsl;
    // The rename must come before the new main is appended, or that one would be renamed too. A
    // return in the program's own main now leaves only qel_programMain, so the test still runs.
    std::string text = std::regex_replace(glsl, mainFunction(), "void qel_programMain()");
    text += "\n" + alphaTestFunction() + "void main() {\n    qel_programMain();\n    if (!qel_alphaPasses(" + output +
            ".a)) discard;\n}\n";
    return text;
}

std::string withEsVertexInputs(const std::string& glsl)
{
    static const std::regex colourInput(
        R"(layout\s*\(\s*location\s*=\s*(\d+)\s*\)\s*in\s+((?:(?:highp|mediump|lowp)\s+)?vec4)\s+(\w+)\s*;)");
    if (!std::regex_search(glsl, mainFunction()))
        return glsl;
    std::string text, copies;
    auto rest = glsl.cbegin();
    for (auto it = std::sregex_iterator(glsl.begin(), glsl.end(), colourInput); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        const std::string location = match[1], type = match[2], name = match[3];
        text.append(rest, match[0].first);
        // The input itself becomes qel_read_<name>, and a plain global takes over the old name, so
        // the program's body compiles unchanged and may even write to it.
        text +=
            "layout(location = " + location + ") in " + type + " qel_read_" + name + ";\n" + type + " " + name + ";";
        // The copies run at the start of the new main, before the program reads its globals.
        // Location 3 is tested with bit 8.
        copies += "    " + name + " = (qel_swapRedBlue & (1 << " + location + ")) != 0 ? qel_read_" + name +
                  ".bgra : qel_read_" + name + ";\n";
        rest = match[0].second;
    }
    text.append(rest, glsl.cend());
    text = std::regex_replace(text, mainFunction(), "void qel_programMain()");
    const bool sizesPoints = glsl.find("gl_PointSize") != std::string::npos;
    text += "\nuniform int qel_swapRedBlue;\n";
    // Declared only when the program never mentions gl_PointSize, since only then does the new
    // main read it.
    if (!sizesPoints)
        text += "uniform vec4 qel_pointParameters;\n";
    text += "void main() {\n" + copies + "    qel_programMain();\n";
    if (!sizesPoints)
        text += "    gl_PointSize = max(qel_pointParameters.x, 1.0);\n";
    return text + "}\n";
}

}  // namespace QEL::gpu::gl
