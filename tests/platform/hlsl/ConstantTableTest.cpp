/*
 * Tests what the compiler reports about a program's constants and samplers next to the GLSL it
 * generates. Each test compiles a small source, requires code to be present, then queries the
 * result. The table lists what the chosen entry point really uses, whereas the constant block
 * keeps room for every declared value. Handles returned by find are positions in that list, so
 * they belong to one compile result and not to another.
 */
#include "platform/hlsl/Compiler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace QEL::hlsl {
namespace {

// Constants of every kind the engine's shaders use; some are declared but never read, or
// read only under an option that is off.
constexpr const char* pixelSource = R"(
static const bool optFog = false;
float4x4 matViewProj;
float4x3 matWorld;
float3 lightPosition;
float radius;
bool hdir;
int count;
float2 offset;
float unusedValue;
float4 fogColor;
sampler2D diffuseMap;
sampler3D attenuationMap : register(s0);
sampler2D unusedMap;
samplerCUBE cubeMap;
sampler2D fogMap;

float4 ps_main(float2 uv : TEXCOORD0, float3 light : TEXCOORD1) : COLOR
{
    float4 colour = tex2D(diffuseMap, uv + offset) * tex3D(attenuationMap, light) * texCUBE(cubeMap, light);
    colour = mul(colour, matViewProj);
    colour.xyz += mul(colour, matWorld) * lightPosition / radius;
    if (hdir) colour.x += count;
    if (optFog) colour += fogColor * tex2D(fogMap, uv);
    return colour;
}
)";

using Class = ConstantClass;
using Type = ConstantType;

// Unused constants drop out, and so do those read only under optFog, a constant false. For the
// samplers, attenuationMap claims stage 0 explicitly, so diffuseMap, although declared earlier,
// gets 1 and cubeMap gets 2. The unused samplers take no stage.
TEST(ConstantTable, ListsWhatTheEntryPointUsesInDeclarationOrder)
{
    const CompileResult result = compile(pixelSource, "ps_main", "ps_2_0");
    ASSERT_TRUE(result.code) << result.messages;

    // Explicit registers are kept; the other samplers fill the free stages in declaration order.
    const std::vector<ConstantDesc> expected{
        {"matViewProj", Class::Matrix, Type::Float, 4, 4, 1, 0},
        {"matWorld", Class::Matrix, Type::Float, 4, 3, 1, 0},
        {"lightPosition", Class::Vector, Type::Float, 1, 3, 1, 0},
        {"radius", Class::Scalar, Type::Float, 1, 1, 1, 0},
        {"hdir", Class::Scalar, Type::Bool, 1, 1, 1, 0},
        {"count", Class::Scalar, Type::Int, 1, 1, 1, 0},
        {"offset", Class::Vector, Type::Float, 1, 2, 1, 0},
        {"diffuseMap", Class::Object, Type::Sampler2D, 1, 1, 1, 1},
        {"attenuationMap", Class::Object, Type::Sampler3D, 1, 1, 1, 0},
        {"cubeMap", Class::Object, Type::SamplerCube, 1, 1, 1, 2},
    };
    // The sizes must agree before the loop, which would otherwise ask for descriptions beyond the
    // end of a shorter table.
    ASSERT_EQ(result.constants.size(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.constants.desc(i), expected[i]) << "constant " << i << " " << result.constants.desc(i).name;
        // Finding a name gives back its place in the list, which is what makes a handle usable
        // with desc.
        EXPECT_EQ(result.constants.find(expected[i].name), i);
    }
    // The direct query must agree with the last field of the description above.
    EXPECT_EQ(result.constants.samplerIndex(*result.constants.find("cubeMap")), 2u);
}

// The absent names cover constants the program does not use, a static const, an undeclared name,
// two changes of case, a trailing space and the empty name. A match that ignored case or trimmed
// blanks would fail here.
TEST(ConstantTable, LooksNamesUpExactly)
{
    const CompileResult result = compile(pixelSource, "ps_main", "ps_2_0");
    ASSERT_TRUE(result.code) << result.messages;
    for (const char* absent : {"unusedValue", "unusedMap", "fogColor", "fogMap", "optFog", "notDeclared", "matviewproj",
                               "MatViewProj", "matViewProj ", ""})
        EXPECT_FALSE(result.constants.find(absent)) << absent;
}

// Each program brings its own sampler slots and block for the device to bind.
TEST(ConstantTable, CodeNamesTheSamplerSlotsAndTheBlock)
{
    const CompileResult result = compile(pixelSource, "ps_main", "ps_2_0");
    ASSERT_TRUE(result.code) << result.messages;
    const gpu::ShaderCode& code = *result.code;

    ASSERT_EQ(code.samplers.size(), 3u);
    // A set drops duplicates, so three slots that yield exactly 0, 1 and 2 must each have an index
    // of their own.
    std::set<uint32_t> indices;
    for (const auto& slot : code.samplers) {
        indices.insert(slot.samplerIndex);
        EXPECT_NE(code.glsl.find("uniform sampler"), std::string::npos);
        // The space before and the semicolon after make the whole name match, so a name that is
        // merely the start of a longer one does not pass.
        EXPECT_NE(code.glsl.find(" " + slot.glslName + ";"), std::string::npos) << slot.glslName;
    }
    EXPECT_EQ(indices, (std::set<uint32_t>{0, 1, 2}));
    // The line break after the name picks out the line that opens the block, not some other
    // mention of it.
    EXPECT_NE(code.glsl.find("uniform " + code.constantBlockName + "\n"), std::string::npos) << code.glsl;
    // The block holds every declared value, used or not: the two matrices (64 + 48 bytes),
    // float3 + float, then bool + int + float2, then the unused float and float4 (16 each).
    EXPECT_EQ(code.constantBlockSize, 64u + 48u + 16u + 16u + 16u + 16u);
}

// Both programs come from one source, yet each numbers just the samplers its own entry point
// reads, so heightMap and colourMap both get 0. Their GLSL names must differ all the same: OpenGL
// treats uniforms of one name in a linked program as a single uniform, and the two stages could
// then not hold separate values.
TEST(ConstantTable, VertexAndPixelProgramsHaveSeparateSamplersAndBlocks)
{
    constexpr const char* source = R"(
float4 scale;
sampler2D heightMap;
sampler2D colourMap;
float4 vs_main(float4 p : POSITION) : POSITION { return p * scale * tex2Dlod(heightMap, p); }
float4 ps_main(float2 uv : TEXCOORD0) : COLOR { return tex2D(colourMap, uv) * scale; }
)";
    const CompileResult vertex = compile(source, "vs_main", "vs_3_0");
    const CompileResult pixel = compile(source, "ps_main", "ps_3_0");
    ASSERT_TRUE(vertex.code && pixel.code) << vertex.messages << pixel.messages;
    EXPECT_EQ(vertex.constants.samplerIndex(*vertex.constants.find("heightMap")), 0u);
    EXPECT_EQ(pixel.constants.samplerIndex(*pixel.constants.find("colourMap")), 0u);
    EXPECT_NE(vertex.code->constantBlockName, pixel.code->constantBlockName);
    EXPECT_NE(vertex.code->samplers.at(0).glslName, pixel.code->samplers.at(0).glslName);
}

}  // namespace
}  // namespace QEL::hlsl
