#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "graphics/GpuProgram.h"
#include "graphics/ShaderConstant.h"
#include "platform/gpu/Device.h"
#include "platform/hlsl/ConstantTable.h"

namespace QEL::d3d9 {

// One vertex or pixel shader compiled from HLSL at run time, with a ShaderConstant per
// top-level constant. The program owns its constants; they die with it.
class GpuProgram : public QEL::GpuProgram {
public:
    ~GpuProgram() override;

    // Throws "Shader already created" when compiled before and "Compile error" with the
    // compiler's messages (warnings included). Does nothing before an adapter is open.
    void compile(const std::string& source, int profile, const std::string& entry) override;
    // Throws "Constant not found" for a name the shader does not declare.
    QEL::ShaderConstant* getConstant(const std::string& name) override;
    // Binds this program's stage; the other stage keeps its shader.
    void bind() override;

    // The compiled stage's shader (null before compile or when the device refused it).
    gpu::Shader* shader() const { return vertexShader ? vertexShader.get() : pixelShader.get(); }
    const hlsl::ConstantTable* constants() const { return constantTable ? &*constantTable : nullptr; }

private:
    void createShader(const gpu::ShaderCode& code);

    std::unique_ptr<gpu::Shader> vertexShader;
    std::unique_ptr<gpu::Shader> pixelShader;
    std::optional<hlsl::ConstantTable> constantTable;
    std::map<std::string, std::unique_ptr<QEL::ShaderConstant>> constantsByName;
};

// A constant of a module program: sends its own value or its automatic value through the
// program's constant table.
class ShaderConstant : public QEL::ShaderConstant {
public:
    void apply() override;

private:
    // Where this constant's values go.
    struct Target {
        gpu::Device& device;
        const hlsl::ConstantTable& table;
        gpu::Shader* shader;
        hlsl::ConstantTable::Handle handle;
    };

    void applyAutomatic(const Target& target) const;
    void applyOwnValue(const Target& target) const;
    void applySampler(const Target& target) const;
};

}  // namespace QEL::d3d9
