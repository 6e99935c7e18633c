/*
 * Compiles one HLSL entry point to SPIR-V with glslang and lists the uniforms it was declared
 * with. The source is parsed, linked, checked for constant buffers and then translated; each stage
 * runs only if the earlier ones succeeded, and log text left by parsing or linking also ends the
 * work before SPIR-V is made. The declarations are read from glslang's syntax tree because they
 * hold what the SPIR-V no longer shows, such as which words were declared bool, and their order is
 * what the back end sorts constants and assigns samplers by.
 */
#include "platform/hlsl/HlslFrontEnd.h"

#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <cctype>
#include <limits>
#include <string>

namespace QEL::hlsl {

namespace {

// glslang keeps process-wide tables; they are built once and live until exit.
struct GlslangProcess {
    GlslangProcess() { glslang::InitializeProcess(); }
    ~GlslangProcess() { glslang::FinalizeProcess(); }
};

void ensureGlslangProcess()
{
    // A local static is built on the first call, once even if several threads arrive together, and
    // its destructor runs at exit.
    static GlslangProcess process;
}

constexpr auto messageRules = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgSpvRules | EShMsgHlslDX9Compatible);

EShLanguage languageOf(gpu::ShaderStage stage)
{
    return stage == gpu::ShaderStage::Vertex ? EShLangVertex : EShLangFragment;
}

// Looks at the component type only, so a bool2 or an array of bool is Bool as well.
GlobalDeclaration::Kind kindOf(const glslang::TType& type)
{
    if (type.isStruct())
        return GlobalDeclaration::Kind::Other;
    switch (type.getBasicType()) {
    case glslang::EbtBool:
        return GlobalDeclaration::Kind::Bool;
    case glslang::EbtInt:
        return GlobalDeclaration::Kind::Int;
    case glslang::EbtUint:
        return GlobalDeclaration::Kind::UInt;
    case glslang::EbtFloat:
        return GlobalDeclaration::Kind::Float;
    case glslang::EbtSampler:
        return GlobalDeclaration::Kind::Sampler;
    default:
        return GlobalDeclaration::Kind::Other;
    }
}

GlobalDeclaration declarationOf(const std::string& name, const glslang::TType& type)
{
    GlobalDeclaration declaration{name, kindOf(type), std::nullopt};
    // A register such as register(s3) on a sampler arrives as a binding. Without one the field
    // stays empty, which tells the back end to pick a free stage.
    if (type.getQualifier().hasBinding())
        declaration.explicitRegister = type.getQualifier().layoutBinding;
    return declaration;
}

// The linker objects list every global in the order of declaration.
std::vector<const glslang::TIntermSymbol*> uniformSymbols(const glslang::TIntermediate& intermediate)
{
    std::vector<const glslang::TIntermSymbol*> symbols;
    const auto* root = intermediate.getTreeRoot() ? intermediate.getTreeRoot()->getAsAggregate() : nullptr;
    if (!root || root->getSequence().empty())
        return symbols;
    // glslang puts the linker objects last under the root. Each step down is checked, and a tree
    // of another shape gives an empty list. The symbols belong to the intermediate, so the
    // pointers hold only as long as the linked program.
    const auto* linkerObjects = root->getSequence().back()->getAsAggregate();
    if (!linkerObjects || linkerObjects->getOp() != glslang::EOpLinkerObjects)
        return symbols;
    for (const auto* node : linkerObjects->getSequence()) {
        const auto* symbol = node->getAsSymbolNode();
        if (symbol && symbol->getQualifier().storage == glslang::EvqUniform)
            symbols.push_back(symbol);
    }
    return symbols;
}

bool isBlock(const glslang::TIntermSymbol& symbol)
{
    return symbol.getType().getBasicType() == glslang::EbtBlock;
}

// The uniforms declared at global scope are the members of this block.
bool isGlobalBlock(const glslang::TIntermSymbol& symbol)
{
    return symbol.getType().getTypeName() == "$Global";
}

// Uniforms outside a block, such as samplers, are taken as they are, while the global block is
// replaced by its members, so that both kinds can be found by their HLSL names.
std::vector<GlobalDeclaration> globalUniforms(const std::vector<const glslang::TIntermSymbol*>& symbols)
{
    std::vector<GlobalDeclaration> globals;
    for (const auto* symbol : symbols) {
        const glslang::TType& type = symbol->getType();
        if (!isBlock(*symbol)) {
            globals.push_back(declarationOf(std::string(symbol->getName()), type));
        } else if (isGlobalBlock(*symbol)) {
            for (const auto& member : *type.getStruct())
                globals.push_back(declarationOf(std::string(member.type->getFieldName()), *member.type));
        }
    }
    return globals;
}

// Programs have one constant storage, filled from constants declared at global scope.
std::string constantBufferErrors(const std::vector<const glslang::TIntermSymbol*>& symbols)
{
    std::string errors;
    for (const auto* symbol : symbols)
        if (isBlock(*symbol) && !isGlobalBlock(*symbol))
            errors += "ERROR: constant buffer '" + std::string(symbol->getType().getTypeName()) +
                      "' is not supported; declare its constants at global scope\n";
    return errors;
}

// Accepts null. A log of nothing but blanks or newlines must not count, because translateHlsl
// treats non-empty messages as failure.
bool hasText(const char* log)
{
    for (; log && *log; ++log)
        if (!std::isspace(static_cast<unsigned char>(*log)))
            return true;
    return false;
}

void appendLog(std::string& messages, const char* log)
{
    if (hasText(log))
        messages += log;
}

}  // namespace

FrontEndResult translateHlsl(std::string_view source, std::string_view entry, gpu::ShaderStage stage)
{
    FrontEndResult result;
    // glslang takes the length as an int, so a longer text could not be passed on correctly.
    if (source.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        result.messages = "ERROR: the source text is too long\n";
        return result;
    }
    ensureGlslangProcess();
    const EShLanguage language = languageOf(stage);
    // The view need not end in a null character, which setEntryPoint requires, hence the copy.
    const std::string entryName(entry);

    glslang::TShader shader(language);
    const char* text = source.data();
    const int length = static_cast<int>(source.size());
    // The shader keeps these pointers and does not copy the text, so source, text and length must
    // stay alive until parse is done.
    shader.setStringsWithLengths(&text, &length, 1);
    shader.setEntryPoint(entryName.c_str());
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    // Makes glslang write the HLSL semantics into the SPIR-V as decorations; the back end reads
    // them to place inputs and outputs.
    shader.setEnvTargetHlslFunctionality1();

    const bool parsed = shader.parse(GetDefaultResources(), 100, false, messageRules);
    appendLog(result.messages, shader.getInfoLog());
    if (!parsed)
        return result;

    // Declared after shader and so destroyed before it, as glslang requires of a program and the
    // shaders linked into it.
    glslang::TProgram program;
    program.addShader(&shader);
    const bool linked = program.link(messageRules);
    appendLog(result.messages, program.getInfoLog());
    if (!linked || !result.messages.empty())
        return result;

    const glslang::TIntermediate& intermediate = *program.getIntermediate(language);
    const auto uniforms = uniformSymbols(intermediate);
    result.messages = constantBufferErrors(uniforms);
    if (!result.messages.empty())
        return result;

    spv::SpvBuildLogger logger;
    glslang::SpvOptions options;
    options.disableOptimizer = false;  // HLSL needs the legalisation passes
    glslang::GlslangToSpv(intermediate, result.spirv, &logger, &options);
    appendLog(result.messages, logger.getAllMessages().c_str());
    if (!result.messages.empty()) {
        // Keeps the rule that a result with messages carries no SPIR-V.
        result.spirv.clear();
        return result;
    }
    // The names are copied into strings here, while program still owns the symbols.
    result.globals = globalUniforms(uniforms);
    return result;
}

}  // namespace QEL::hlsl
