// The compiler of builds that carry none (the browser build): every program comes from the
// table that qel_shadertable wrote at build time, looked up by exactly what is asked.
#include "platform/hlsl/Compiler.h"
#include "platform/hlsl/ProgramTable.h"

namespace QEL::hlsl {

namespace {

// Read on the first request; a missing or damaged table throws its Exception to the caller.
const ProgramTable& programTable()
{
    static const ProgramTable table = ProgramTable::load(programTablePath);
    return table;
}

}  // namespace

CompileResult compile(std::string_view source, std::string_view entry, std::string_view profile,
                      gpu::GlslDialect dialect)
{
    const ProgramKey key = programKey(source, entry, profile, dialect);
    const StoredProgram* program = programTable().find(key);
    if (!program)
        return {std::nullopt,
                {},
                "ERROR: " + std::string(programTablePath) + " has no prebuilt program " + describe(key) +
                    "; qel_shadertable builds only the programs the game asks for\n"};
    return {program->code, ConstantTable(program->constants), {}};
}

}  // namespace QEL::hlsl
