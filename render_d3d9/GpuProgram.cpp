/*
 * Compiles HLSL text into one shader and hands out its constants by name. compile asks for the
 * current device's GLSL dialect, keeps the constant table, makes the shader through createShader
 * and then fills the name map; bind later sets the stage that was made. The stored constant table
 * also marks the program as compiled, which is what a second compile is refused by.
 */
#include "render_d3d9/GpuProgram.h"

#include "core/Exception.h"
#include "platform/hlsl/Compiler.h"
#include "render_d3d9/ModuleState.h"

namespace QEL::d3d9 {

namespace {
const char* const Module = "QEL Renderer D3D9 (GpuProgram)";

gpu::GlslDialect glslDialect()
{
    const gpu::Device* d3dDevice = device();
    // Compiling needs only an open adapter, so there may be no device to ask; desktop 330 is then
    // assumed.
    return d3dDevice ? d3dDevice->glslDialect() : gpu::GlslDialect::Desktop330;
}
}  // namespace

GpuProgram::~GpuProgram() = default;

void GpuProgram::compile(const std::string& source, int profile, const std::string& entry)
{
    if (!module().direct3D)
        return;
    if (constantTable)
        throw Exception(Module, "Shader already created", "Cannot recreate shaders");
    const ShaderProfileInfo* info = findShaderProfile(profile);
    // The text ends at its first zero byte, as the compiler reads it.
    hlsl::CompileResult result =
        hlsl::compile(source.c_str(), entry.c_str(), info != nullptr ? info->text : "", glslDialect());
    if (result.code)
        constantTable = std::move(result.constants);
    if (!result.messages.empty())
        throw Exception(Module, "Compile error", result.messages);
    createShader(*result.code);
    for (hlsl::ConstantTable::Handle handle = 0; handle < constantTable->size(); ++handle) {
        auto constant = std::make_unique<ShaderConstant>();
        // The constant points back to its owner, so the program must stay at this address while
        // its constants are in use.
        constant->program = this;
        constant->handle = handle;
        constantsByName[constantTable->desc(handle).name] = std::move(constant);
    }
}

void GpuProgram::createShader(const gpu::ShaderCode& code)
{
    gpu::Device* d3dDevice = device();
    // Without a device the constants are still filled in by compile, but bind will find no shader
    // to set.
    if (!d3dDevice)
        return;
    if (code.stage == gpu::ShaderStage::Pixel)
        d3dDevice->createPixelShader(code, pixelShader);
    else
        d3dDevice->createVertexShader(code, vertexShader);
}

QEL::ShaderConstant* GpuProgram::getConstant(const std::string& name)
{
    auto found = constantsByName.find(name);
    if (found == constantsByName.end())
        throw Exception(Module, "Constant not found", "The constant name does not exists in the shader code");
    // The map keeps ownership, so the caller must not delete the result.
    return found->second.get();
}

void GpuProgram::bind()
{
    gpu::Device* d3dDevice = device();
    if (!d3dDevice)
        return;
    if (vertexShader)
        d3dDevice->setVertexShader(vertexShader.get());
    if (pixelShader)
        d3dDevice->setPixelShader(pixelShader.get());
}

}  // namespace QEL::d3d9
