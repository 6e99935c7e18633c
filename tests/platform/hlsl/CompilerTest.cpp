/*
 * Compiles small HLSL sources and checks what the caller gets back: code with a stage and GLSL
 * text, the constants, and messages. A parameterized suite feeds in sources, entry points and
 * profiles that must fail, and expects messages but no code or constants. The remaining tests
 * cover warnings, the stage chosen by each profile, the invariant position in vertex programs, and
 * constants that disappear with a disabled option.
 */
#include "platform/hlsl/Compiler.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace QEL::hlsl {
namespace {

// A valid source, shared by cases that spoil just one thing around it, so the failure can only
// come from the entry point, the profile or the added line.
constexpr const char* passThroughPixel = R"(
float4 tint;
float4 ps_main(float2 uv : TEXCOORD0) : COLOR
{
    return float4(uv, 0, 1) * tint;
}
)";

// what describes the case and also becomes the test's name, so it must stay unique after the name
// generator has replaced its punctuation and spaces.
struct FailingCase {
    const char* what;
    std::string source;
    const char* entry;
    const char* profile;
};

class CompileFailure : public ::testing::TestWithParam<FailingCase> {};

// Whatever goes wrong, the caller gets a message to show and nothing to run.
TEST_P(CompileFailure, GivesMessagesAndNoCode)
{
    const FailingCase& failing = GetParam();
    const CompileResult result = compile(failing.source, failing.entry, failing.profile);
    EXPECT_FALSE(result.code.has_value());
    EXPECT_FALSE(result.messages.empty());
    EXPECT_EQ(result.constants.size(), 0u);
}

// The numbered limits are tested one past the end: eight sets and eight samplers are numbered 0 to
// 7, so TEXCOORD8 and s8 are the first to be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompileFailure,
    ::testing::Values(
        FailingCase{"syntax error", "float4 ps_main() : COLOR { return 1 }", "ps_main", "ps_2_0"},
        FailingCase{"undeclared name", "float4 ps_main() : COLOR { return missing; }", "ps_main", "ps_2_0"},
        FailingCase{"entry point absent", passThroughPixel, "ps_other", "ps_2_0"},
        FailingCase{"unknown profile", passThroughPixel, "ps_main", "ps_4_0"},
        FailingCase{"vertex output without a varying slot",
                    "float4 vs_main(float4 p : POSITION, out float3 n : NORMAL) : POSITION { n = p.xyz; return p; }",
                    "vs_main", "vs_1_1"},
        FailingCase{"input without semantic", "float4 ps_main(float2 uv) : COLOR { return uv.xyxy; }", "ps_main",
                    "ps_2_0"},
        FailingCase{"texture coordinate set beyond eight",
                    "float4 ps_main(float2 uv : TEXCOORD8) : COLOR { return uv.xyxy; }", "ps_main", "ps_2_0"},
        FailingCase{"sampler beyond the texture stages",
                    "sampler2D s : register(s8);\n"
                    "float4 ps_main(float2 uv : TEXCOORD0) : COLOR { return tex2D(s, uv); }",
                    "ps_main", "ps_2_0"},
        FailingCase{"constant buffer",
                    "cbuffer Values { float4 tint; };\n"
                    "float4 ps_main() : COLOR { return tint; }",
                    "ps_main", "ps_2_0"}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores here, so "syntax error" becomes
        // "syntax_error". The cast matters because isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// A warning fails the compilation as an error does, and its text is the message.
TEST(Compile, WarningGivesItsTextAndNoCode)
{
    // In GLSL, enabling an unknown extension is only a warning, whereas requiring one would be an
    // error. The rest of the source is valid, so the warning alone must stop the compilation.
    const CompileResult result =
        compile(std::string("#extension GL_unknown_thing : enable\n") + passThroughPixel, "ps_main", "ps_2_0");
    EXPECT_FALSE(result.code.has_value());
    EXPECT_NE(result.messages.find("WARNING"), std::string::npos) << result.messages;
}

TEST(Compile, ProfileChoosesTheStage)
{
    // Both sources use the entry name main, so the name gives no hint of the stage.
    constexpr const char* vertex = "float4 main(float4 p : POSITION) : POSITION { return p; }";
    constexpr const char* pixel = "float4 main() : COLOR { return 1; }";
    for (const char* profile : {"vs_1_1", "vs_2_0", "vs_3_0"}) {
        const auto result = compile(vertex, "main", profile);
        // Must be an ASSERT, since the next line reads through the optional. It also ends the test
        // at the first profile that fails.
        ASSERT_TRUE(result.code) << profile << result.messages;
        EXPECT_EQ(result.code->stage, gpu::ShaderStage::Vertex);
    }
    for (const char* profile : {"ps_1_1", "ps_1_2", "ps_1_3", "ps_1_4", "ps_2_0", "ps_2_a", "ps_2_b", "ps_3_0"}) {
        const auto result = compile(pixel, "main", profile);
        ASSERT_TRUE(result.code) << profile << result.messages;
        EXPECT_EQ(result.code->stage, gpu::ShaderStage::Pixel);
    }
}

// Passes that draw the same geometry with different programs compare depths for
// equality, so the translated position must be computed identically in each.
TEST(Compile, VertexProgramsDeclareAnInvariantPosition)
{
    const auto result = compile("float4 main(float4 p : POSITION) : POSITION { return p; }", "main", "vs_2_0");
    ASSERT_TRUE(result.code) << result.messages;
    // Looks in the generated GLSL for the qualifier, which the HLSL source never mentions.
    EXPECT_NE(result.code->glsl.find("invariant gl_Position"), std::string::npos) << result.code->glsl;
}

// The option preamble the engine puts in front of a source is ordinary HLSL for the
// compiler: a branch on a false option drops the constants only it reads.
TEST(Compile, OptionPreambleSelectsCode)
{
    // optFog is not declared here, so this text compiles only with one of the two preamble lines
    // in front.
    const std::string body = R"(
float4 tint;
float4 fogColor;
float4 ps_main(float2 uv : TEXCOORD0) : COLOR
{
    float4 colour = tint;
    if (optFog) colour += fogColor;
    return colour;
}
)";
    const auto without = compile("static const bool optFog = false;\n" + body, "ps_main", "ps_2_0");
    const auto with = compile("static const bool optFog = true;\n" + body, "ps_main", "ps_2_0");
    ASSERT_TRUE(without.code && with.code) << without.messages << with.messages;
    // fogColor is declared in both sources but read only inside the branch, so with optFog false
    // it must not be listed among the constants.
    EXPECT_FALSE(without.constants.find("fogColor"));
    EXPECT_TRUE(with.constants.find("fogColor"));
}

}  // namespace
}  // namespace QEL::hlsl
