/*
 * Checks how shader options become HLSL text and how that text reaches a GPU program. Values sit
 * in a table keyed by name, generatePreamble writes a static const declaration for each value that
 * has one, and compileWithOptions puts the result before the source and translates the profile
 * number through a table. The earlier tests use the options and the profile table alone. The last
 * two go through a RecordingProgram, whose source, profile and entry fields show what arrived.
 */
#include "graphics/ShaderOptions.h"

#include <gtest/gtest.h>

#include "graphics/GpuProgram.h"
#include "tests/graphics/ExpectException.h"
#include "tests/graphics/RecordingDevice.h"

namespace QEL::test {
namespace {

// Puts the value in a table of its own under the name opt, so the text returned holds that value's
// declaration or nothing.
std::string preambleOf(const ParameterValue& value)
{
    ShaderOptions options;
    options.entry("opt") = value;
    return options.generatePreamble();
}

TEST(ShaderOptionsTest, EachTypeHasItsDeclaration)
{
    struct Case {
        ParameterValue value;
        const char* line;
    };
    // Starts from a default value, lets the given lambda change it through a reference and returns
    // the result, so that each case can be written as one expression.
    auto make = [](auto set) {
        ParameterValue value;
        set(value);
        return value;
    };
    // Floats are written with six significant digits, so 0.1234567 becomes 0.123457, 1e7 becomes
    // 1e+07 and 1.0 becomes a bare 1. A value never set and a sampler have no constant form and
    // must give no text at all.
    const Case cases[] = {
        {make([](ParameterValue& v) { v.setBool(true); }), "static const bool opt = true;\n"},
        {make([](ParameterValue& v) { v.setBool(false); }), "static const bool opt = false;\n"},
        {make([](ParameterValue& v) { v.setInt(-42); }), "static const int opt = -42;\n"},
        {make([](ParameterValue& v) { v.setFloat(1.0f); }), "static const float opt = 1;\n"},
        {make([](ParameterValue& v) { v.setFloat(0.1234567f); }), "static const float opt = 0.123457;\n"},
        {make([](ParameterValue& v) { v.setFloat(1e7f); }), "static const float opt = 1e+07;\n"},
        {make([](ParameterValue& v) { v.setFloat2(0.25f, 3); }), "static const float2 opt = float2(0.25,3);\n"},
        {make([](ParameterValue& v) { v.setFloat3(-1, 0.5f, 2); }), "static const float3 opt = float3(-1,0.5,2);\n"},
        {make([](ParameterValue& v) {
             v.setFloat4({1, 2, 3, 4.5f});
         }),
         "static const float4 opt = float4(1,2,3,4.5);\n"},
        {ParameterValue{}, ""},
        {make([](ParameterValue& v) { v.setSampler(nullptr, 0, 0, 0, 3, 0); }), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preambleOf(c.value), c.line);
}

TEST(ShaderOptionsTest, BoolTestsOnlyTheFirstByte)
{
    ParameterValue value;
    value.type = ParameterType::Bool;
    // The word is not zero, but on a little-endian machine its bytes are 00 01 00 00. The first
    // byte is zero, so the value counts as false.
    value.words[0] = 0x100;
    EXPECT_EQ(preambleOf(value), "static const bool opt = false;\n");
}

// The names are chosen so that byte order matters: Z is 0x5A and the underscore 0x5F, so optZ
// comes before opt_b, which a comparison ignoring case or punctuation might turn round.
TEST(ShaderOptionsTest, LinesFollowByteWiseNameOrderAndLastValueWins)
{
    ShaderOptions options;
    options.setBool("optTextured", false);
    options.setBool("optBumpMap", false);
    options.setBool("optTextured", true);
    options.setBool("opt_b", true);
    options.setBool("optZ", true);
    EXPECT_EQ(options.generatePreamble(), "static const bool optBumpMap = false;\n"
                                          "static const bool optTextured = true;\n"
                                          "static const bool optZ = true;\n"
                                          "static const bool opt_b = true;\n");
    // Five calls but four entries, since setting optTextured again replaced its value.
    EXPECT_EQ(options.entries().size(), 4u);
}

TEST(ShaderOptionsTest, SetBoolResetsEveryOtherField)
{
    ShaderOptions options;
    // Fills the entry with values other than zero, so anything left over would show. The pointer 8
    // is just a mark that differs from null; no texture exists there.
    options.entry("opt").setSampler(reinterpret_cast<Texture*>(8), 1, 2, 3, 4, 16);
    options.setBool("opt", true);
    const ParameterValue& value = options.entries().at("opt");
    EXPECT_EQ(value.type, ParameterType::Bool);
    // True is stored as the whole word 1, and the three words a bool does not use are cleared.
    EXPECT_EQ(value.words, (std::array<uint32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(value.texture, nullptr);
    EXPECT_EQ(value.filter, 0);
    EXPECT_EQ(value.maxAnisotropy, 0);
    EXPECT_FALSE(value.setAddress);
    EXPECT_FALSE(value.setFilter);
}

TEST(ShaderProfileTest, NumbersMapToProfileTextAndKind)
{
    // The position in this array is the profile number, so the order matters: 0 to 2 are vertex
    // profiles and 3 to 10 pixel profiles.
    const char* texts[] = {"vs_1_1", "vs_2_0", "vs_3_0", "ps_1_1", "ps_1_2", "ps_1_3",
                           "ps_1_4", "ps_2_0", "ps_2_a", "ps_2_b", "ps_3_0"};
    for (int number = 0; number <= 10; ++number) {
        const ShaderProfileInfo* profile = findShaderProfile(number);
        ASSERT_NE(profile, nullptr);
        EXPECT_STREQ(profile->text, texts[number]);
        EXPECT_EQ(profile->pixel, number >= 3);
    }
    // The numbers just outside each end must give null, which compileWithOptions depends on to
    // refuse them.
    EXPECT_EQ(findShaderProfile(-1), nullptr);
    EXPECT_EQ(findShaderProfile(11), nullptr);
}

class CompileWithOptionsTest : public DeviceTest {
protected:
    // Writes to the fixture's log and look-up list, which belong to the device.
    RecordingProgram program{device.log, device.constantLookUps};
};

TEST_F(CompileWithOptionsTest, PreambleGoesDirectlyBeforeTheSource)
{
    ShaderOptions options;
    options.setBool("optTextured", true);
    options.setBool("optBumpMap", false);
    program.compileWithOptions("float4 ps_main", ProfilePS20, "ps_main", options);
    EXPECT_EQ(program.source,
              "static const bool optBumpMap = false;\nstatic const bool optTextured = true;\nfloat4 ps_main");
    // ProfilePS20 is entry 7 of the profile table, ps_2_0.
    EXPECT_EQ(program.profile, 7);
    EXPECT_EQ(program.entry, "ps_main");

    // A second program, so that the source compared cannot be left over from the first. Empty
    // options add nothing, not even a line break.
    RecordingProgram plain(device.log, device.constantLookUps);
    plain.compileWithOptions("source", ProfileVS11, "vs_main", ShaderOptions{});
    EXPECT_EQ(plain.source, "source");
}

TEST_F(CompileWithOptionsTest, ProfileOutsideTheTableIsRefused)
{
    for (int profile : {-1, 11, 1000})
        expectException([&] { program.compileWithOptions("x", profile, "main", ShaderOptions{}); },
                        "QEL Graphics (GpuProgram)", "Unknown shader profile");
    // The last attempt used 1000, yet the field still holds -1, so a refused number never got as
    // far as the program.
    EXPECT_EQ(program.profile, -1);
}

}  // namespace
}  // namespace QEL::test
