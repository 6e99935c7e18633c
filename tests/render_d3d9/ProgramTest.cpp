/*
 * Checks how shader programs are compiled and how their constants reach the device. The tests
 * compile small HLSL sources, look constants up by name, give each a value or an automatic source,
 * and call apply; the recorded calls then show which words, textures and sampler states were sent.
 * Automatic sources read the values shared in the module's state, which the tests fill in
 * directly. Constant data is compared as a sorted set of bit patterns, so register numbers and the
 * order of the words play no part.
 */
#include <algorithm>
#include <bit>

#include "../graphics/ExpectException.h"
#include "ModuleFixture.h"
#include "render_d3d9/GpuProgram.h"
#include "render_d3d9/Module.h"
#include "render_d3d9/ModuleState.h"
#include "render_d3d9/Texture2D.h"

namespace QEL::test {
namespace {

using gpu::Call;

const char* const ProgramModule = "QEL Renderer D3D9 (GpuProgram)";

// Each uniform is used in ps_main, because the HLSL compiler leaves unused ones out of the
// constant table and getConstant could not find them. Together they cover matrix, vector, scalar,
// integer, boolean and sampler constants.
const char* const PixelSource = R"(
float4x4 matWorld;
float4 lightColor;
float4 offset;
float3 tint;
float radius;
int count;
bool enabled;
sampler2D diffuseMap;
sampler2D emissiveMap;
float4 ps_main(float2 uv : TEXCOORD0) : COLOR
{
    float4 c = tex2D(diffuseMap, uv) * lightColor + tex2D(emissiveMap, uv) + offset;
    c.rgb += tint * radius + mul(float4(uv, 0, 1), matWorld).xyz;
    if (enabled)
        c *= count;
    return c;
}
)";

const char* const VertexSource = R"(
float4x4 matWorld;
float4 vs_main(float4 position : POSITION) : POSITION
{
    return mul(position, matWorld);
}
)";

class ProgramTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        createDevice();
    }

    // A compile error leaves here as an exception, so a returned program has been compiled. The
    // cast opens up the module's own methods, such as shader() and constants().
    std::unique_ptr<d3d9::GpuProgram> compile(const char* source, int profile, const char* entry)
    {
        auto program = std::unique_ptr<d3d9::GpuProgram>(static_cast<d3d9::GpuProgram*>(device->createGpuProgram()));
        program->compile(source, profile, entry);
        return program;
    }

    // The bits of every word the constant's apply wrote, in ascending order (ints and
    // bools are written as they are, so floats are compared by their bits too).
    std::vector<uint32_t> writtenBy(QEL::ShaderConstant& constant)
    {
        recorder->clearLog();
        constant.apply();
        std::vector<float> written;
        // One apply may send its words in several calls, so all of them are gathered before
        // comparing.
        for (const Call& call : calls("setShaderConstants"))
            written.insert(written.end(), call.floats.begin(), call.floats.end());
        return sortedBits(written);
    }

    static std::vector<uint32_t> sortedBits(const std::vector<float>& values)
    {
        std::vector<uint32_t> bits;
        // Comparing bits matters for integers: -3 read as a float is a NaN, which equals nothing,
        // not even itself, and would also upset the sort.
        for (float value : values)
            bits.push_back(std::bit_cast<uint32_t>(value));
        std::ranges::sort(bits);
        return bits;
    }
};

TEST_F(ProgramTest, PixelProfileMakesOnlyAPixelShaderAndBindLeavesTheVertexStageAlone)
{
    auto program = compile(PixelSource, ProfilePS20, "ps_main");
    EXPECT_EQ(calls("createPixelShader").size(), 1u);
    EXPECT_TRUE(calls("createVertexShader").empty());
    recorder->clearLog();
    program->bind();
    // The whole log is compared, so binding a pixel program must not touch the vertex shader, not
    // even to clear it.
    const std::vector<Call> expected = {{"setPixelShader", {int64_t(idOf(program->shader()))}, {}}};
    EXPECT_EQ(recorder->calls(), expected);

    auto vertex = compile(VertexSource, ProfileVS11, "vs_main");
    EXPECT_EQ(calls("createVertexShader").size(), 1u);
}

TEST_F(ProgramTest, ConstantsAreFoundByTheirExactName)
{
    auto program = compile(PixelSource, ProfilePS20, "ps_main");
    QEL::ShaderConstant* constant = program->getConstant("lightColor");
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->program, program.get());
    EXPECT_EQ(constant->source, ConstantSource::OwnValue);
    EXPECT_NE(program->getConstant("matWorld"), constant);
    // The name differs from lightColor only in the case of one letter, which is enough for the
    // lookup to fail.
    expectException([&] { program->getConstant("lightcolor"); }, ProgramModule, "Constant not found",
                    "The constant name does not exists in the shader code");
}

TEST_F(ProgramTest, AProgramCompilesOnceAndReportsTheCompilersMessages)
{
    auto program = compile(VertexSource, ProfileVS11, "vs_main");
    expectException([&] { program->compile(VertexSource, ProfileVS11, "vs_main"); }, ProgramModule,
                    "Shader already created", "Cannot recreate shaders");

    auto broken = std::unique_ptr<QEL::GpuProgram>(device->createGpuProgram());
    // The compiler's wording is not fixed, so the exception is caught by hand and its description
    // only has to be non-empty.
    try {
        broken->compile("float4 vs_main( : POSITION { }", ProfileVS11, "vs_main");
        ADD_FAILURE() << "no compile error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.module, ProgramModule);
        EXPECT_EQ(error.error, "Compile error");
        EXPECT_FALSE(error.description.empty());
    }
    // The same object can try again after a failed compile: the error is about the missing entry
    // point and not that the shader already exists.
    expectException([&] { broken->compile(VertexSource, ProfileVS11, "no_such_entry"); }, ProgramModule,
                    "Compile error");
    // Source and entry point are good here, so the refusal comes from the profile number alone.
    expectException([&] { broken->compile(VertexSource, 11, "vs_main"); }, ProgramModule, "Compile error");
}

TEST_F(ProgramTest, WithoutAnAdapterCompileDoesNothingAndWithoutADeviceNoShaderIsMade)
{
    // Leaves the module without an adapter, and the device made next is not created either.
    d3d9::resetModule();
    device = static_cast<d3d9::Device*>(d3d9::createModuleDevice());
    recorder->clearLog();
    auto idle = std::unique_ptr<QEL::GpuProgram>(device->createGpuProgram());
    // The text is not valid HLSL, so the lack of an exception shows that the compiler was not run
    // at all.
    idle->compile("not even HLSL", ProfileVS11, "vs_main");
    expectException([&] { idle->getConstant("matWorld"); }, ProgramModule, "Constant not found");

    // From here on there is an adapter but still no created device: the program compiles and its
    // constants can be found, yet it has no shader object.
    ASSERT_TRUE(d3d9::isCompatible());
    auto program = compile(VertexSource, ProfileVS11, "vs_main");
    EXPECT_EQ(program->shader(), nullptr);
    // Binding and applying must tolerate the missing shader and device and send nothing.
    program->bind();
    program->getConstant("matWorld")->apply();
    EXPECT_TRUE(recorder->calls().empty());
}

TEST_F(ProgramTest, OwnValuesAreSentByTheirType)
{
    auto program = compile(PixelSource, ProfilePS20, "ps_main");
    struct Case {
        const char* name;
        void (*set)(ParameterValue&);
        std::vector<float> expected;
    };
    // Shorter values are filled up to the constant's size with 0 for z and 1 for w: setFloat2(0.5,
    // 2) arrives as 0.5, 2, 0, 1. Longer ones are cut, so tint, a float3, receives 6, 7, 8 and not
    // the 9. Integers and booleans go out as raw bits, and an empty value sends nothing.
    const Case cases[] = {
        {"offset", [](ParameterValue& v) { v.setFloat2(0.5f, 2); }, {0, 0.5f, 1, 2}},
        {"offset", [](ParameterValue& v) { v.setFloat3(3, 4, 5); }, {1, 3, 4, 5}},
        {"offset",
         [](ParameterValue& v) {
             v.setFloat4({6, 7, 8, 9});
         },
         {6, 7, 8, 9}},
        {"tint",
         [](ParameterValue& v) {
             v.setFloat4({6, 7, 8, 9});
         },
         {6, 7, 8}},
        {"radius", [](ParameterValue& v) { v.setFloat(2.5f); }, {2.5f}},
        {"count", [](ParameterValue& v) { v.setInt(-3); }, {std::bit_cast<float>(-3)}},
        {"enabled", [](ParameterValue& v) { v.setBool(true); }, {std::bit_cast<float>(1)}},
        {"offset", [](ParameterValue& v) { v = {}; }, {}},
    };
    for (const Case& c : cases) {
        QEL::ShaderConstant* constant = program->getConstant(c.name);
        c.set(constant->value);
        EXPECT_EQ(writtenBy(*constant), sortedBits(c.expected)) << c.name << " type " << int(constant->value.type);
    }
}

TEST_F(ProgramTest, AutomaticSourcesSendTheModulesValues)
{
    auto program = compile(PixelSource, ProfilePS20, "ps_main");
    d3d9::AutomaticValues& values = d3d9::module().automatic;
    // The order must follow the ConstantSource values 1 to 7, because the loop turns position k
    // into source k + 1.
    Matrix4* matrices[] = {&values.worldMatrix,
                           &values.viewMatrix,
                           &values.projectionMatrix,
                           &values.viewProjectionMatrix,
                           &values.worldInverseMatrix,
                           &values.viewInverseMatrix,
                           &values.projectionInverseMatrix};
    for (int k = 0; k < 7; ++k) {
        for (int i = 0; i < 16; ++i)
            matrices[k]->m[i] = static_cast<float>(100 * k + i);
        // Each matrix holds its own range of numbers, for example 300 to 315 for k = 3, so a
        // source that read the wrong matrix would show at once.
        QEL::ShaderConstant* constant = program->getConstant("matWorld");
        constant->source = static_cast<ConstantSource>(k + 1);
        EXPECT_EQ(writtenBy(*constant), sortedBits({matrices[k]->m, matrices[k]->m + 16})) << k + 1;
    }

    values.cameraForward = {1, 2, 3};
    values.cameraPosition = {4, 5, 6};
    values.cameraRight = {7, 8, 9};
    values.cameraUp = {10, 11, 12};
    // The three components are sent with 1 as the fourth; a position of 4, 5, 6 arrives as 4, 5,
    // 6, 1, listed here in sorted order. ViewDirection sends the same vector as CameraForward.
    const std::pair<ConstantSource, std::vector<float>> vectors[] = {
        {ConstantSource::CameraForward, {1, 1, 2, 3}}, {ConstantSource::CameraPosition, {1, 4, 5, 6}},
        {ConstantSource::CameraRight, {1, 7, 8, 9}},   {ConstantSource::CameraUp, {1, 10, 11, 12}},
        {ConstantSource::ViewDirection, {1, 1, 2, 3}},
    };
    QEL::ShaderConstant* colour = program->getConstant("lightColor");
    for (const auto& [source, expected] : vectors) {
        colour->source = source;
        EXPECT_EQ(writtenBy(*colour), sortedBits(expected)) << int(source);
    }

    QEL::ShaderConstant* radius = program->getConstant("radius");
    radius->source = ConstantSource::ScreenWidth;
    // The width and height are those the fixture passed when it created the device, 640 by 480.
    EXPECT_EQ(writtenBy(*radius), sortedBits({640}));
    radius->source = ConstantSource::ScreenHeight;
    EXPECT_EQ(writtenBy(*radius), sortedBits({480}));
}

TEST_F(ProgramTest, SamplersBindTheirTextureAndSetAddressAndFilterStates)
{
    auto program = compile(PixelSource, ProfilePS20, "ps_main");
    QEL::ShaderConstant* constant = program->getConstant("emissiveMap");
    // The register is chosen by the compiler, so the test asks the constant table for it and does
    // not assume a number.
    const int64_t sampler = program->constants()->samplerIndex(static_cast<uint32_t>(constant->handle));
    auto image = std::unique_ptr<QEL::Texture2D>(device->createTexture2D());
    image->create(PixelFormat::X8R8G8B8, TextureUsage::Static, 4, 4, false);
    // The texture has to be finished before its device texture is taken, as the id below is what
    // setTexture must show.
    image->finish();
    const int64_t textureId = int64_t(idOf(static_cast<d3d9::Texture2D*>(image.get())->deviceTexture()));

    constant->value.setSampler(image.get(), AddressClamp, AddressMirrorOnce, 9, FilterAnisotropic, 8);
    recorder->clearLog();
    constant->apply();
    // States 1 to 3 are the address modes for u, v and w: clamp is 3, mirror once is 5, and the
    // unknown mode 9 falls back to 1, wrap. States 5 to 7 are the magnifying, minifying and mip
    // filters, and state 10 carries the anisotropy of 8.
    const std::vector<Call> expected = {
        {"setTexture", {sampler, textureId}, {}}, {"setSamplerState", {sampler, 1, 3}, {}},
        {"setSamplerState", {sampler, 2, 5}, {}}, {"setSamplerState", {sampler, 3, 1}, {}},
        {"setSamplerState", {sampler, 5, 2}, {}}, {"setSamplerState", {sampler, 6, 3}, {}},
        {"setSamplerState", {sampler, 7, 3}, {}}, {"setSamplerState", {sampler, 10, 8}, {}},
    };
    EXPECT_EQ(recorder->calls(), expected);

    // Values are in the order sent, magnify, minify, mip, with 0 for none, 1 for point and 2 for
    // linear. Filter 1 thus magnifies linearly but picks the nearest texel otherwise, and the
    // unknown filter 5 sends nothing.
    const std::pair<int, std::vector<int64_t>> filters[] = {
        {0, {1, 1, 0}}, {1, {2, 1, 1}}, {2, {2, 2, 1}}, {3, {2, 2, 2}}, {5, {}},
    };
    for (const auto& [filter, states] : filters) {
        // Clearing the value and marking only the filter as set keeps texture and address calls
        // out of the log, so what is recorded comes from the filter alone.
        constant->value = {};
        constant->value.type = ParameterType::Sampler;
        constant->value.filter = filter;
        constant->value.setFilter = true;
        recorder->clearLog();
        constant->apply();
        std::vector<int64_t> sent;
        for (const Call& call : recorder->calls())
            sent.push_back(call.ints[2]);
        EXPECT_EQ(sent, states) << filter;
        EXPECT_TRUE(calls("setTexture").empty());
    }
}

}  // namespace
}  // namespace QEL::test
