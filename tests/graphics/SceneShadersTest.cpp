// The four shader files offer every constant the engine sets on each program, in every
// option variant the pipelines compile, and nothing the engine would find missing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "graphics/ShaderOptions.h"
#include "platform/hlsl/Compiler.h"

namespace QEL {
namespace {

// One program to compile and what is expected of it. The same file and entry may appear several
// times with other options, because the options decide which constants the program uses:
// perpixel.sh's vs_main is asked for viewPosition only in the case that turns its options on.
struct ProgramCase {
    const char* file;
    const char* entry;
    const char* profile;
    // Set in the order listed, before the preamble is generated.
    std::vector<std::pair<const char*, bool>> options;
    // Names that must be found in the compiled program. Constants beyond these are not reported,
    // and an empty list, as for vs_quad and ps_quad, checks only that the program compiles.
    std::vector<const char*> constants;
};

// Reads in binary mode, so line endings reach the compiler as they are in the file. A file that
// cannot be opened gives an empty string and no error, which is why the caller tests for
// emptiness. The paths are relative, so the tests must run from the directory that holds the
// shaders folder.
std::string readShader(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Carries one ProgramCase into each run, so each case in the list below passes or fails as a test
// of its own.
class SceneShaders : public ::testing::TestWithParam<ProgramCase> {};

// Turns the options into a preamble, compiles it together with the file's text and looks up each
// expected name in the result.
TEST_P(SceneShaders, CompileAndOfferTheEngineConstants)
{
    const ProgramCase& program = GetParam();
    ShaderOptions options;
    for (const auto& [name, value] : program.options)
        options.setBool(name, value);
    std::string source = readShader(program.file);
    // Stops here, since compiling the preamble alone would fail with messages about a missing
    // entry point and hide the real cause, the path that is printed instead.
    ASSERT_FALSE(source.empty()) << program.file;
    // The preamble must come first, because HLSL needs a name declared before it is used. For the
    // first zfill.sh case the text handed over starts with "static const bool optTexture = false;"
    // and the file follows.
    hlsl::CompileResult result = hlsl::compile(options.generatePreamble() + source, program.entry, program.profile);
    // Without code there are no constants worth looking up, so this ends the test and prints what
    // the compiler said.
    ASSERT_TRUE(result.code) << result.messages;
    // An expectation rather than an assertion, so one run lists each missing name. Array elements
    // are looked up one at a time under their indexed names: finding lightPositions[0] and
    // lightPositions[7] shows that both ends of eight lights can be set.
    for (const char* name : program.constants)
        EXPECT_TRUE(result.constants.find(name)) << name;
}

// The constants the pipelines set on each program, for the options they compile it with.
INSTANTIATE_TEST_SUITE_P(
    Programs, SceneShaders,
    ::testing::Values(
        ProgramCase{
            "shaders/zfill.sh", "vs_main", "vs_1_1", {{"optTexture", false}}, {"matProjViewMatrix", "matWorldMatrix"}},
        ProgramCase{"shaders/zfill.sh", "ps_main", "ps_1_1", {{"optTexture", true}}, {"diffuseTexture"}},
        ProgramCase{"shaders/perpixel.sh",
                    "vs_main",
                    "vs_1_1",
                    {{"optSpecular", false}, {"optBumpMap", false}, {"optSpecMap", false}, {"optEmissive", false}},
                    {"matViewProj", "matWorld", "matWorldInverse", "lightPosition", "radius"}},
        ProgramCase{"shaders/perpixel.sh",
                    "vs_main",
                    "vs_1_1",
                    {{"optSpecular", true}, {"optBumpMap", true}, {"optSpecMap", true}, {"optEmissive", true}},
                    {"matViewProj", "matWorld", "matWorldInverse", "lightPosition", "radius", "viewPosition"}},
        ProgramCase{"shaders/perpixel.sh",
                    "ps_main",
                    "ps_2_0",
                    {{"optSpecular", false}, {"optBumpMap", false}, {"optSpecMap", true}, {"optEmissive", false}},
                    {"diffuseMap", "attenuationMap", "diffuseColor", "lightColor"}},
        ProgramCase{
            "shaders/perpixel.sh",
            "ps_main",
            "ps_2_0",
            {{"optSpecular", true}, {"optBumpMap", true}, {"optSpecMap", true}, {"optEmissive", false}},
            {"diffuseMap", "normalMap", "specularMap", "attenuationMap", "diffuseColor", "lightColor", "shininess"}},
        ProgramCase{"shaders/perpixel.sh",
                    "vs_lights",
                    "vs_3_0",
                    {{"optSpecular", true}, {"optBumpMap", true}, {"optSpecMap", true}, {"optEmissive", true}},
                    {"matViewProj", "matWorld"}},
        ProgramCase{"shaders/perpixel.sh",
                    "ps_lights",
                    "ps_3_0",
                    {{"optSpecular", false}, {"optBumpMap", false}, {"optSpecMap", false}, {"optEmissive", false}},
                    {"diffuseMap", "diffuseColor", "viewPosition", "density", "fogColor", "lightCount", "laterLights",
                     "lightPositions[0]", "lightPositions[7]", "lightColors[0]", "lightColors[7]"}},
        ProgramCase{"shaders/perpixel.sh",
                    "ps_lights",
                    "ps_3_0",
                    {{"optSpecular", true}, {"optBumpMap", true}, {"optSpecMap", true}, {"optEmissive", true}},
                    {"diffuseMap", "normalMap", "specularMap", "emissiveMap", "diffuseColor", "shininess",
                     "viewPosition", "density", "fogColor", "lightCount", "laterLights"}},
        ProgramCase{
            "shaders/fog.sh", "vs_main", "vs_1_1", {{"optAdditive", false}}, {"matViewProjMatrix", "matWorldMatrix"}},
        ProgramCase{
            "shaders/fog.sh", "ps_main", "ps_2_0", {{"optAdditive", false}}, {"viewPosition", "density", "fogColor"}},
        ProgramCase{
            "shaders/fog.sh", "ps_main", "ps_2_0", {{"optAdditive", true}}, {"viewPosition", "density", "diffuseMap"}},
        ProgramCase{"shaders/glow.sh", "vs_glow", "vs_1_1", {{"optTextured", false}}, {"blur", "hdir", "offset"}},
        ProgramCase{"shaders/glow.sh", "ps_glow", "ps_2_0", {{"optTextured", false}}, {"glowMap"}},
        ProgramCase{"shaders/glow.sh", "vs_quad", "vs_1_1", {{"optTextured", false}}, {}},
        ProgramCase{"shaders/glow.sh", "ps_quad", "ps_1_1", {{"optTextured", false}}, {}},
        ProgramCase{"shaders/glow.sh", "vs_composite", "vs_1_1", {{"optTextured", false}}, {"offset"}},
        ProgramCase{"shaders/glow.sh", "ps_composite", "ps_2_0", {{"optTextured", false}}, {"glowMap"}},
        ProgramCase{"shaders/glow.sh",
                    "vs_emissive",
                    "vs_1_1",
                    {{"optTextured", true}},
                    {"matViewProjMatrix", "matWorldMatrix"}},
        ProgramCase{"shaders/glow.sh", "ps_emissive", "ps_2_0", {{"optTextured", true}}, {"emissiveMap", "diffuseMap"}},
        ProgramCase{"shaders/glow.sh", "ps_emissive", "ps_2_0", {{"optTextured", false}}, {"diffuseMap"}}));

}  // namespace
}  // namespace QEL
