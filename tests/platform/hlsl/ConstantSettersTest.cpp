/*
 * Tests how constants set by name land in a program's constant block. The fixture compiles one
 * vertex program, creates a device that logs its calls, and sets constants through the compiled
 * table. It then replays the logged setShaderConstants writes into its own copy of the block and
 * compares words there with the std140 offsets listed above the source. The last test compiles a
 * pixel program with arrays and reads the log directly. Comparing raw 32-bit words lets one helper
 * check floats, ints and bools, and shows which words were never written.
 */
#include "platform/gpu/recording/Recorder.h"
#include "platform/hlsl/Compiler.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <vector>

namespace QEL::hlsl {
namespace {

// std140 puts these at: columns 0, rows 64, affine 128 (three registers), direction 176,
// after 188, flag 192, number 196, pair 200, scalar 208.
constexpr const char* source = R"(
float4x4 columns;
row_major float4x4 rows;
float4x3 affine;
float3 direction;
float after;
bool flag;
int number;
float2 pair;
float scalar;
sampler2D texture0;
float4 vs_main(float4 p : POSITION) : POSITION
{
    float4 r = mul(p, columns) + mul(p, rows) + float4(mul(p, affine) + direction * after, scalar);
    r.xy += pair * number;
    return flag ? r : tex2Dlod(texture0, p);
}
)";

// Matrix element m[row][column] holds 10 * row + column + 1.
constexpr std::array<float, 16> numberedMatrix()
{
    std::array<float, 16> m{};
    // Every element gets a different value, so a swapped or shifted one shows up: row 1, column 2
    // is index 6 and holds 13.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m[row * 4 + column] = 10.0f * row + column + 1;
    return m;
}

// Gives each test a fresh device, shader and block, so no logged write or block content carries
// over from one test to the next.
class ConstantSetters : public ::testing::Test {
protected:
    void SetUp() override
    {
        compiled = compile(source, "vs_main", "vs_3_0");
        ASSERT_TRUE(compiled.code) << compiled.messages;
        gpu::RecordingAdapterConfig config;
        adapter = gpu::createRecordingAdapter(recorder, config);
        gpu::PresentParameters parameters;
        parameters.backBufferWidth = parameters.backBufferHeight = 16;
        parameters.backBufferFormat = gpu::Format::X8R8G8B8;
        ASSERT_EQ(adapter->createDevice(gpu::DeviceType::Hal, &window, 0x40, parameters, device), gpu::Result::Ok);
        ASSERT_EQ(device->createVertexShader(*compiled.code, shader), gpu::Result::Ok);
        // The size is in bytes and the block in 4-byte words. The filler marks words that no
        // setter has written, which the tests on constant sizes look for.
        block.assign(compiled.code->constantBlockSize / 4, 0xDEADBEEF);
    }

    // The name must be one the compiled program uses; value() throws for an absent one, so a
    // misspelt name ends the test instead of setting something else.
    ConstantTable::Handle handle(const char* name) const { return compiled.constants.find(name).value(); }

    // The block as the device holds it after the writes logged so far.
    const std::vector<uint32_t>& deviceBlock()
    {
        // In a logged call, int argument 1 is the byte offset and argument 2 the byte count, which
        // has to agree with the number of floats logged. Writes are replayed in the order of the
        // list, so a later one wins where two overlap.
        for (const auto& call : recorder->callsNamed("setShaderConstants")) {
            const auto offset = static_cast<size_t>(call.ints.at(1));
            EXPECT_EQ(call.ints.at(2), static_cast<int64_t>(call.floats.size() * 4));
            // Copying bytes keeps the bit pattern of int and bool words, although the log holds
            // them as floats.
            std::memcpy(block.data() + offset / 4, call.floats.data(), call.floats.size() * 4);
        }
        // Clearing makes the next call replay new writes only, while the block keeps the result of
        // the earlier ones. A test that wants to inspect the log itself must do so before it calls
        // this or any helper built on it.
        recorder->clearLog();
        return block;
    }

    // The offset is in bytes but the count is in words: words(176, 4) starts at word 44 and covers
    // bytes 176 to 191.
    std::vector<uint32_t> words(size_t offset, size_t count)
    {
        const auto& all = deviceBlock();
        return {all.begin() + static_cast<long>(offset / 4), all.begin() + static_cast<long>(offset / 4 + count)};
    }

    float floatAt(size_t offset) { return std::bit_cast<float>(words(offset, 1)[0]); }
    uint32_t wordAt(size_t offset) { return words(offset, 1)[0]; }

    static std::vector<uint32_t> floatWords(std::initializer_list<float> values)
    {
        std::vector<uint32_t> result;
        for (float value : values)
            result.push_back(std::bit_cast<uint32_t>(value));
        return result;
    }

    // Members are destroyed in reverse order, so the shader goes before its device and the device
    // before its adapter. Keep that order when adding members.
    std::shared_ptr<gpu::Recorder> recorder = std::make_shared<gpu::Recorder>();
    std::unique_ptr<gpu::Adapter> adapter;
    int window = 0;
    std::unique_ptr<gpu::Device> device;
    std::unique_ptr<gpu::Shader> shader;
    CompileResult compiled;
    std::vector<uint32_t> block;
};

// Direct3D keeps a column_major matrix one column per register and a row_major one row per
// register; both give the shader the matrix that was set.
TEST_F(ConstantSetters, MatricesArriveAsTheShaderReadsThem)
{
    const auto m = numberedMatrix();
    const auto& table = compiled.constants;
    ASSERT_EQ(table.setMatrix(*device, shader.get(), handle("columns"), m), gpu::Result::Ok);
    ASSERT_EQ(table.setMatrix(*device, shader.get(), handle("rows"), m), gpu::Result::Ok);
    ASSERT_EQ(table.setMatrix(*device, shader.get(), handle("affine"), m), gpu::Result::Ok);

    // The first register holds column 0 of the input, 1, 11, 21, 31, which is the transpose of the
    // array as it was passed.
    EXPECT_EQ(words(0, 16), floatWords({1, 11, 21, 31, 2, 12, 22, 32, 3, 13, 23, 33, 4, 14, 24, 34}));
    EXPECT_EQ(words(64, 16), floatWords({1, 2, 3, 4, 11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34}));
    // Three columns of four rows are stored, so the input's last column, 4, 14, 24, 34, is
    // dropped.
    EXPECT_EQ(words(128, 12), floatWords({1, 11, 21, 31, 2, 12, 22, 32, 3, 13, 23, 33}));
    // 128 + 3 * 16 = 176 is where direction starts. It is not set in this test, so a fourth
    // register written for affine would replace the filler.
    EXPECT_EQ(wordAt(176), 0xDEADBEEF) << "a float4x3 takes three registers only";
}

TEST_F(ConstantSetters, VectorsAreCutToTheConstantsSize)
{
    const auto& table = compiled.constants;
    const std::array<float, 4> v{1.5f, 2.5f, 3.5f, 4.5f};
    // The neighbours are set before the vectors on purpose: after lies at 176 + 12 and scalar at
    // 200 + 8, so a vector write that ran past its constant would overwrite 9 or 8.
    ASSERT_EQ(table.setFloat(*device, shader.get(), handle("after"), 9), gpu::Result::Ok);
    ASSERT_EQ(table.setFloat(*device, shader.get(), handle("scalar"), 8), gpu::Result::Ok);
    ASSERT_EQ(table.setVector(*device, shader.get(), handle("direction"), v), gpu::Result::Ok);
    ASSERT_EQ(table.setVector(*device, shader.get(), handle("pair"), v), gpu::Result::Ok);
    EXPECT_EQ(words(176, 4), floatWords({1.5f, 2.5f, 3.5f, 9}));
    EXPECT_EQ(words(200, 3), floatWords({1.5f, 2.5f, 8}));

    // A scalar takes the first component. The word at 212 must still hold the filler, which shows
    // that the other three were not written.
    ASSERT_EQ(table.setVector(*device, shader.get(), handle("scalar"), v), gpu::Result::Ok);
    EXPECT_EQ(words(208, 2), (std::vector<uint32_t>{std::bit_cast<uint32_t>(1.5f), 0xDEADBEEF}));
}

// Each setter converts to the constant's own type, as the constant table of Direct3D does.
TEST_F(ConstantSetters, ValuesAreConvertedToTheConstantsType)
{
    const auto& table = compiled.constants;
    auto& d = *device;
    auto* s = shader.get();
    struct Case {
        const char* what;
        std::function<gpu::Result()> set;
        size_t offset;
        uint32_t expected;
    };
    // Cases run in order on one block. Those that share an offset expect a different word from the
    // case before, such as 1, 0, 1 for flag, so a setter that writes nothing cannot pass on an old
    // value. The conversion of -2.75 to -2 tells truncation toward zero from rounding down, and a
    // matrix gives a scalar its first element.
    const Case cases[] = {
        {"bool from bool", [&] { return table.setBool(d, s, handle("flag"), true); }, 192, 1},
        {"bool from zero float", [&] { return table.setFloat(d, s, handle("flag"), 0.0f); }, 192, 0},
        {"bool from int", [&] { return table.setInt(d, s, handle("flag"), -3); }, 192, 1},
        {"int from int", [&] { return table.setInt(d, s, handle("number"), -7); }, 196, static_cast<uint32_t>(-7)},
        {"int from float", [&] { return table.setFloat(d, s, handle("number"), -2.75f); }, 196,
         static_cast<uint32_t>(-2)},
        {"int from bool", [&] { return table.setBool(d, s, handle("number"), true); }, 196, 1},
        {"float from bool", [&] { return table.setBool(d, s, handle("scalar"), true); }, 208,
         std::bit_cast<uint32_t>(1.0f)},
        {"float from int", [&] { return table.setInt(d, s, handle("scalar"), 7); }, 208, std::bit_cast<uint32_t>(7.0f)},
        {"float from matrix", [&] { return table.setMatrix(d, s, handle("scalar"), numberedMatrix()); }, 208,
         std::bit_cast<uint32_t>(1.0f)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.set(), gpu::Result::Ok) << c.what;
        EXPECT_EQ(wordAt(c.offset), c.expected) << c.what;
    }
}

TEST_F(ConstantSetters, SamplersAndUnknownHandlesCannotBeSet)
{
    const auto& table = compiled.constants;
    const std::array<float, 4> v{};
    EXPECT_EQ(table.setFloat(*device, shader.get(), handle("texture0"), 1), gpu::Result::InvalidCall);
    // Handles count from 0, so size() is the first one that names no constant.
    EXPECT_EQ(table.setVector(*device, shader.get(), table.size(), v), gpu::Result::InvalidCall);
    EXPECT_EQ(table.setMatrix(*device, shader.get(), table.size(), numberedMatrix()), gpu::Result::InvalidCall);
    // A refused call must also leave the device alone, not just return an error.
    EXPECT_TRUE(recorder->callsNamed("setShaderConstants").empty());
}

// A loop reads the lights by index; the engine sets each one by the element's own name.
TEST_F(ConstantSetters, EachElementOfAnArrayIsSetByItsOwnName)
{
    const CompileResult arrays = compile(R"(
float4 colours[3];
float weights[2];
int count;
float4 ps_main(float2 uv : TEXCOORD0) : COLOR
{
    float4 sum = 0;
    for (int i = 0; i < count; ++i) sum += colours[i] * weights[i % 2];
    return sum;
}
)",
                                         "ps_main", "ps_3_0");
    ASSERT_TRUE(arrays.code) << arrays.messages;
    // This replaces the fixture's vertex shader. From here on the handles must come from the
    // arrays table, not from handle(), which searches the fixture's own program.
    ASSERT_EQ(device->createPixelShader(*arrays.code, shader), gpu::Result::Ok);
    const auto& table = arrays.constants;
    // Three elements are named 0 to 2, so index 3 must not be found.
    ASSERT_FALSE(table.find("colours[3]"));
    ASSERT_EQ(table.desc(table.find("colours[2]").value()).elements, 1u);

    // std140 gives every element of an array a register of its own.
    const std::array<float, 4> v{1.5f, 2.5f, 3.5f, 4.5f};
    ASSERT_EQ(table.setVector(*device, shader.get(), table.find("colours[2]").value(), v), gpu::Result::Ok);
    ASSERT_EQ(table.setFloat(*device, shader.get(), table.find("weights[1]").value(), 7), gpu::Result::Ok);
    // The log is read directly because the fixture's block was sized for the vertex program.
    const auto calls = recorder->callsNamed("setShaderConstants");
    ASSERT_EQ(calls.size(), 2u);
    // Element 2 with a stride of 16 bytes starts at 32.
    EXPECT_EQ(calls[0].ints.at(1), 32);
    EXPECT_EQ(calls[0].floats, (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f}));
    // The three colours take 48 bytes, and weights[1] lies one 16-byte stride further, at 64.
    EXPECT_EQ(calls[1].ints.at(1), 48 + 16);
    // One float is sent, so the padding of the element's register is not written.
    EXPECT_EQ(calls[1].floats, (std::vector<float>{7}));
}

}  // namespace
}  // namespace QEL::hlsl
