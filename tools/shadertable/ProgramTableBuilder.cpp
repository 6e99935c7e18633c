/*
 * Compiles the requested programs into one table, once for each dialect. Every vertex and pixel
 * program passes through addProgram, which skips those already stored and throws at the first
 * failure, so a caller never receives a partly filled table.
 */
#include "tools/shadertable/ProgramTableBuilder.h"

#include "core/Exception.h"
#include "platform/hlsl/Compiler.h"
#include "tools/shadertable/GamePrograms.h"

namespace QEL::shadertable {

namespace {

void addProgram(hlsl::ProgramTable& table, const ProgramRequest& request, gpu::GlslDialect dialect)
{
    // The key takes the same four values as the compiler, so a repeat is found before the cost of
    // compiling it.
    const hlsl::ProgramKey key = hlsl::programKey(request.source, request.entry, request.profile, dialect);
    // Files share entry point names and option sets repeat programs: each is stored once.
    if (table.find(key))
        return;
    hlsl::CompileResult result = hlsl::compile(request.source, request.entry, request.profile, dialect);
    if (!result.code)
        throw Exception("QEL Shader Table", "Compile error", hlsl::describe(key) + ":\n" + result.messages);
    table.add(key, {std::move(*result.code), result.constants.entries()});
}

}  // namespace

hlsl::ProgramTable buildGameProgramTable(const std::filesystem::path& sourceRoot,
                                         const std::vector<gpu::GlslDialect>& dialects)
{
    hlsl::ProgramTable table;
    for (const PairRequest& pair : gameProgramPairs(sourceRoot))
        for (gpu::GlslDialect dialect : dialects) {
            addProgram(table, pair.vertex, dialect);
            addProgram(table, pair.pixel, dialect);
        }
    return table;
}

}  // namespace QEL::shadertable
