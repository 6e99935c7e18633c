/*
 * Checks where shader inputs and outputs end up in the generated GLSL. Two tests compile a small
 * vertex and a small pixel program, pull the location declarations out of the GLSL text and
 * compare them with the places the gpu location functions give. The last test skips compilation
 * and asks interfaceSlot() directly, including for semantics that have no place in a stage.
 */
#include "platform/gpu/Semantics.h"
#include "platform/hlsl/Compiler.h"
#include "platform/hlsl/StageInterface.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

namespace QEL::hlsl {
namespace {

using gpu::DeclUsage;
using gpu::ShaderStage;
using Kind = InterfaceSlot::Kind;
constexpr auto In = InterfaceDirection::Input;
constexpr auto Out = InterfaceDirection::Output;

// The declared interface of generated GLSL: variable name -> "in N" / "out N".
std::map<std::string, std::string> declaredLocations(const std::string& glsl)
{
    // Group 1 is the number, group 2 the direction and group 3 the variable name. Only a plain
    // one-word type fits the pattern, so a declaration with an extra qualifier or an array size
    // would be left out of the map and show up as a missing entry.
    static const std::regex declaration(R"(layout\(location = (\d+)\) (in|out) \w+ (\w+);)");
    std::map<std::string, std::string> locations;
    for (std::sregex_iterator it(glsl.begin(), glsl.end(), declaration), end; it != end; ++it)
        locations[(*it)[3]] = (*it)[2].str() + " " + (*it)[1].str();
    return locations;
}

// Builds the same text that declaredLocations() stores, so at("in", 3) gives "in 3" and the two
// maps can be compared directly.
std::string at(const char* direction, int location)
{
    return std::string(direction) + " " + std::to_string(location);
}

// Declared out of the usual order, so that only the semantics can give the expected places;
// an array's elements take consecutive semantics.
TEST(StageInterface, VertexProgramPlacesInputsAndOutputsBySemantic)
{
    constexpr const char* source = R"(
struct Input {
    float2 uv : TEXCOORD1;
    float4 tint : COLOR;
    float4 tangent : TANGENT;
    float3 normal : NORMAL;
    float4 position : POSITION;
};
struct Output {
    float2 uv : TEXCOORD5;
    float4 light : TEXCOORD0;
    float4 tint : COLOR1;
    float2 taps[2] : TEXCOORD2;
    float4 position : POSITION;
};
Output vs_main(Input i)
{
    Output o;
    o.position = i.position;
    o.uv = i.uv;
    o.light = i.tangent + float4(i.normal, 0);
    o.tint = i.tint;
    o.taps[0] = i.uv;
    o.taps[1] = -i.uv;
    return o;
}
)";
    const CompileResult result = compile(source, "vs_main", "vs_1_1");
    ASSERT_TRUE(result.code) << result.messages;
    const std::string& glsl = result.code->glsl;

    // COLOR without a number counts as index 0. The array that starts at TEXCOORD2 is expected as
    // two separate variables, at the places of TEXCOORD2 and TEXCOORD3. The position output is not
    // listed because it has no location.
    const std::map<std::string, std::string> expected{
        {"i_uv", at("in", gpu::attributeLocation(DeclUsage::TexCoord, 1))},
        {"i_tint", at("in", gpu::attributeLocation(DeclUsage::Color, 0))},
        {"i_tangent", at("in", gpu::attributeLocation(DeclUsage::Tangent, 0))},
        {"i_normal", at("in", gpu::attributeLocation(DeclUsage::Normal, 0))},
        {"i_position", at("in", gpu::attributeLocation(DeclUsage::Position, 0))},
        {"_entryPointOutput_uv", at("out", gpu::varyingLocationTexCoord(5))},
        {"_entryPointOutput_light", at("out", gpu::varyingLocationTexCoord(0))},
        {"_entryPointOutput_tint", at("out", gpu::varyingLocationColor(1))},
        {"_entryPointOutput_taps_0_", at("out", gpu::varyingLocationTexCoord(2))},
        {"_entryPointOutput_taps_1_", at("out", gpu::varyingLocationTexCoord(3))},
    };
    // Comparing whole maps also fails on a declaration that was not expected, not just on a
    // missing or misplaced one.
    EXPECT_EQ(declaredLocations(glsl), expected) << glsl;
    // The output position must be written to the GLSL built-in instead of a declared variable.
    EXPECT_NE(glsl.find("gl_Position = "), std::string::npos) << glsl;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the version line.
    EXPECT_EQ(glsl.rfind("#version 330 core\n", 0), 0u);
}

TEST(StageInterface, PixelProgramPlacesInputsAndOutputsBySemantic)
{
    constexpr const char* source = R"(
float4 ps_main(float4 tint : COLOR1, float3 light : TEXCOORD3, float fog : FOG, float2 uv : TEXCOORD0) : COLOR
{
    return tint * float4(light, fog) + uv.xyxy;
}
)";
    const CompileResult result = compile(source, "ps_main", "ps_2_0");
    ASSERT_TRUE(result.code) << result.messages;
    // Plain parameters keep their own names, without the prefix that struct members get, and the
    // unnamed return value becomes _entryPointOutput. Its COLOR semantic means location 0.
    const std::map<std::string, std::string> expected{
        {"tint", at("in", gpu::varyingLocationColor(1))},
        {"light", at("in", gpu::varyingLocationTexCoord(3))},
        {"fog", at("in", gpu::varyingLocationFog())},
        {"uv", at("in", gpu::varyingLocationTexCoord(0))},
        {"_entryPointOutput", at("out", 0)},
    };
    EXPECT_EQ(declaredLocations(result.code->glsl), expected) << result.code->glsl;
}

struct SlotCase {
    ShaderStage stage;
    InterfaceDirection direction;
    const char* semantic;
    // Empty when the semantic has no place in that stage and direction.
    std::optional<InterfaceSlot> slot;
};

TEST(StageInterface, SemanticsMapToSlots)
{
    const auto location = [](int n) { return InterfaceSlot{Kind::Location, n}; };
    const auto builtIn = [](Kind kind) { return InterfaceSlot{kind, -1}; };
    // The rows cover mixed letter case, a missing index read as 0, and indexes that are refused,
    // such as POSITION1 as a vertex input. The same semantic can differ by side: POSITION is a
    // built-in when a vertex program writes it but has no slot when a pixel program reads it.
    const SlotCase cases[] = {
        {ShaderStage::Vertex, In, "texcoord7", location(gpu::attributeLocation(DeclUsage::TexCoord, 7))},
        {ShaderStage::Vertex, In, "Color1", location(gpu::attributeLocation(DeclUsage::Color, 1))},
        {ShaderStage::Vertex, In, "BLENDINDICES", location(gpu::attributeLocation(DeclUsage::BlendIndices, 0))},
        {ShaderStage::Vertex, In, "POSITION1", std::nullopt},
        {ShaderStage::Vertex, In, "FOG", std::nullopt},
        {ShaderStage::Vertex, Out, "POSITION0", builtIn(Kind::Position)},
        {ShaderStage::Vertex, Out, "SV_Position", builtIn(Kind::Position)},
        {ShaderStage::Vertex, Out, "PSIZE", builtIn(Kind::PointSize)},
        {ShaderStage::Vertex, Out, "COLOR2", std::nullopt},
        {ShaderStage::Vertex, Out, "NORMAL", std::nullopt},
        {ShaderStage::Pixel, In, "TEXCOORD7", location(gpu::varyingLocationTexCoord(7))},
        {ShaderStage::Pixel, In, "POSITION", std::nullopt},
        {ShaderStage::Pixel, Out, "COLOR", location(0)},
        {ShaderStage::Pixel, Out, "SV_Target1", location(1)},
        {ShaderStage::Pixel, Out, "DEPTH", builtIn(Kind::FragDepth)},
        {ShaderStage::Pixel, Out, "TEXCOORD0", std::nullopt},
        {ShaderStage::Pixel, Out, "", std::nullopt},
        {ShaderStage::Pixel, Out, "7", std::nullopt},
    };
    for (const SlotCase& c : cases)
        EXPECT_EQ(interfaceSlot(c.stage, c.direction, c.semantic), c.slot) << c.semantic;
}

}  // namespace
}  // namespace QEL::hlsl
