/*
 * Tests the stored form of compiled programs: a table that maps a compile request to its result
 * and can be written to bytes and read back. The tests build one hand-made program, serialize it,
 * and either load it again and compare, or damage the bytes and expect an exception that names the
 * fault. No HLSL is compiled here, so the sample program need not match the source its key is made
 * from.
 */
#include "platform/hlsl/ProgramTable.h"

#include "core/Exception.h"
#include "tests/platform/hlsl/SameProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace QEL::hlsl {
namespace {

using gpu::GlslDialect;

// This text serves only as input for keys, so the tests may also pair it with entry points it does
// not define.
constexpr const char* source = "float4 ps_main() : COLOR { return 1; }";

// A pixel program with a value constant and a volume sampler, every field set.
StoredProgram sampleProgram()
{
    StoredProgram program;
    program.code.stage = gpu::ShaderStage::Pixel;
    program.code.dialect = GlslDialect::Es300;
    program.code.glsl = "#version 300 es\nvoid main() {}\n";
    program.code.constantBlockName = "PixelConstants";
    program.code.constantBlockSize = 32;
    program.code.samplers = {{"pixelSampler3", 3}};
    // Four floats from byte 16 fill the block exactly to its size of 32. The matrix below takes
    // bytes 0 to 15, with rows 8 bytes apart. Because tint ends at the very end of the block, a
    // small shift is enough to push it out.
    Constant tint{{"tint", ConstantClass::Vector, ConstantType::Float, 1, 4, 1, 0},
                  {ConstantStorage::Word::Float, 16, 0, 4}};
    Constant rows{{"rows", ConstantClass::Matrix, ConstantType::Float, 2, 2, 1, 0},
                  {ConstantStorage::Word::Float, 0, 8, 4}};
    // A sampler has no place in the block, so its storage stays at the defaults. Its index 3 is
    // the one listed in the code's samplers.
    Constant map{{"map", ConstantClass::Object, ConstantType::Sampler3D, 1, 1, 1, 3}, {}};
    program.constants = {tint, rows, map};
    return program;
}

ProgramKey sampleKey()
{
    return programKey(source, "ps_main", "ps_2_0", GlslDialect::Es300);
}

// The bytes of a table with a single program, the starting point for the tests that damage a file.
std::string tableOf(const StoredProgram& program)
{
    ProgramTable table;
    table.add(sampleKey(), program);
    return table.serialize();
}

TEST(ProgramTable, FileRoundTripKeepsEveryField)
{
    ProgramTable table;
    StoredProgram vertex = sampleProgram();
    vertex.code.stage = gpu::ShaderStage::Vertex;
    vertex.code.dialect = GlslDialect::Desktop330;
    const ProgramKey vertexKey = programKey(source, "vs_main", "vs_1_1", GlslDialect::Desktop330);
    table.add(sampleKey(), sampleProgram());
    table.add(vertexKey, vertex);
    const auto path = std::filesystem::path(::testing::TempDir()) / "qel_program_table_test.table";
    // Binary mode keeps line-end bytes unchanged. The stream is a temporary that closes at the end
    // of this statement, so the file is complete before it is loaded.
    std::ofstream(path, std::ios::binary) << table.serialize();

    const ProgramTable loaded = ProgramTable::load(path);
    // Removed before the checks, so a failing assertion does not leave the file behind.
    std::filesystem::remove(path);
    EXPECT_EQ(loaded.size(), 2u);
    // The two entries differ in key, stage and dialect, so a table that mixed them up would fail
    // the comparison.
    for (const auto& [key, expected] : {std::pair(sampleKey(), sampleProgram()), std::pair(vertexKey, vertex)}) {
        const StoredProgram* found = loaded.find(key);
        ASSERT_NE(found, nullptr) << describe(key);
        expectSameProgram(found->code, found->constants, expected.code, expected.constants);
    }
}

// Each argument of the request is part of the key.
TEST(ProgramTable, AnyDifferenceInTheRequestMisses)
{
    ProgramTable table;
    table.add(sampleKey(), sampleProgram());
    // A key built afresh from equal arguments must hit; without this, the misses below would prove
    // nothing. Among them is a source that differs by one trailing space.
    ASSERT_NE(table.find(programKey(source, "ps_main", "ps_2_0", GlslDialect::Es300)), nullptr);
    const ProgramKey others[] = {
        programKey("float4 ps_main() : COLOR { return 0; }", "ps_main", "ps_2_0", GlslDialect::Es300),
        programKey(std::string(source) + " ", "ps_main", "ps_2_0", GlslDialect::Es300),
        programKey(source, "ps_other", "ps_2_0", GlslDialect::Es300),
        programKey(source, "ps_main", "ps_3_0", GlslDialect::Es300),
        programKey(source, "ps_main", "ps_2_0", GlslDialect::Desktop330),
    };
    for (const ProgramKey& key : others)
        EXPECT_EQ(table.find(key), nullptr) << describe(key);
}

// Requires an exception with the table's module and error text whose description contains the
// given fault. An empty fault matches any description.
void expectCorrupt(const std::string& bytes, const std::string& fault, const std::string& what)
{
    try {
        ProgramTable::parse(bytes);
        ADD_FAILURE() << what << ": no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.module, "QEL HLSL (ProgramTable)") << what;
        EXPECT_EQ(error.error, "Corrupt program table") << what;
        EXPECT_NE(error.description.find(fault), std::string::npos) << what << ": " << error.description;
    }
}

TEST(ProgramTable, EveryTruncationFailsClearly)
{
    const std::string bytes = tableOf(sampleProgram());
    // Tries every length from zero up to one byte short of the whole. The fault is left empty
    // because the message may depend on where the cut falls.
    for (size_t length = 0; length < bytes.size(); ++length)
        expectCorrupt(bytes.substr(0, length), "", "cut to " + std::to_string(length) + " bytes");
}

TEST(ProgramTable, DamagedFieldsFailClearly)
{
    const std::string valid = tableOf(sampleProgram());
    // The first 8 bytes are the signature and the next 4 the program count, so the body starts at
    // 12. Cutting there lets a case replace the count alone.
    const std::string header = valid.substr(0, 8);
    const std::string body = valid.substr(12);
    // The damage is done before serializing, so the file is well formed around one bad value and
    // the fault must be found by parse checking that value.
    auto damaged = [](const std::function<void(StoredProgram&)>& damage) {
        StoredProgram program = sampleProgram();
        damage(program);
        return tableOf(program);
    };
    // The count is stored low byte first, so ff ff ff 0f reads as 268435455. The explicit length 4
    // keeps the zero bytes of the count 2, which would otherwise end the string. For the block
    // limits, tint moved to 20 would end at 36, beyond 32, and a row step of 28 puts the second
    // float of row 1 at 32.
    const struct {
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"QELPTAB0" + valid.substr(8), "does not start as a program table"},
        {header + std::string("\xff\xff\xff\x0f", 4) + body, "program count 268435455 exceeds the file"},
        {header + std::string("\x02\x00\x00\x00", 4) + body + body, "twice"},
        {valid + "x", "1 bytes follow its last program"},
        {damaged([](StoredProgram& p) { p.code.stage = static_cast<gpu::ShaderStage>(2); }), "unknown shader stage 2"},
        {damaged([](StoredProgram& p) { p.code.samplers[0].samplerIndex = 8; }), "sampler s8"},
        {damaged([](StoredProgram& p) { p.constants[2].desc.samplerIndex = 9; }), "sampler s9"},
        {damaged([](StoredProgram& p) { p.constants[0].storage.offset = 20; }), "'tint' lies outside"},
        {damaged([](StoredProgram& p) { p.constants[1].storage.rowStep = 28; }), "'rows' lies outside"},
        {damaged([](StoredProgram& p) { p.constants[0].desc.columns = 5; }), "'tint' has a size of 5"},
        {damaged([](StoredProgram& p) { p.constants[0].desc.type = static_cast<ConstantType>(7); }),
         "unknown constant type 7"},
    };
    for (const auto& testCase : cases)
        expectCorrupt(testCase.bytes, testCase.fault, testCase.fault);
}

// A file that cannot be found has an error of its own, distinct from a corrupt one, and its
// description must give the path asked for.
TEST(ProgramTable, MissingFileFailsClearly)
{
    try {
        ProgramTable::load("no/such/programs.table");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.error, "Missing program table");
        EXPECT_NE(error.description.find("no/such/programs.table"), std::string::npos) << error.description;
    }
}

}  // namespace
}  // namespace QEL::hlsl
