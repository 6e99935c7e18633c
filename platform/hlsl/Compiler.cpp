/*
 * Compiles HLSL in two passes, first to SPIR-V and then to GLSL, and stops at the first pass that
 * leaves a message. The globals found by the front end feed the second pass, which also yields the
 * constants.
 */
#include "platform/hlsl/Compiler.h"

#include "platform/hlsl/GlslBackEnd.h"
#include "platform/hlsl/HlslFrontEnd.h"
#include "platform/hlsl/Profile.h"

#include <utility>

namespace QEL::hlsl {

namespace {

CompileResult failure(std::string messages)
{
    // Keeps the rule that a result without code has a message, for instance when SPIR-V is empty
    // but nothing was reported.
    if (messages.empty())
        messages = "ERROR: compilation failed\n";
    return {std::nullopt, {}, std::move(messages)};
}

}  // namespace

CompileResult compile(std::string_view source, std::string_view entry, std::string_view profile,
                      gpu::GlslDialect dialect)
{
    const auto stage = stageOfProfile(profile);
    if (!stage)
        return failure("ERROR: unknown profile '" + std::string(profile) + "'\n");

    FrontEndResult front = translateHlsl(source, entry, *stage);
    if (front.spirv.empty() || !front.messages.empty())
        return failure(std::move(front.messages));

    BackEndResult back = translateSpirv(front.spirv, *stage, front.globals, dialect);
    if (!back.messages.empty())
        return failure(std::move(back.messages));
    return {std::move(back.code), ConstantTable(std::move(back.constants)), {}};
}

}  // namespace QEL::hlsl
