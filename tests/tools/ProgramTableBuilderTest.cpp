/*
 * Builds the game's program table, turns it into bytes and back, then looks up each request under
 * the key formed from its source, entry, profile and dialect. What the table returns is compared
 * with a fresh compile of the same request, code and constants alike.
 */
#include "platform/hlsl/Compiler.h"
#include "platform/hlsl/ProgramTable.h"
#include "tests/platform/hlsl/SameProgram.h"
#include "tools/shadertable/GamePrograms.h"
#include "tools/shadertable/ProgramTableBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace QEL::shadertable {
namespace {

using gpu::GlslDialect;

// The game's table, written and read back, hands out exactly what the live compiler makes
// for every request of the game, in both dialects.
TEST(GameProgramTable, ReadBackMatchesTheLiveCompiler)
{
    // One list serves both the build and the lookups, since a dialect asked for but not built
    // would have no entry to find.
    const std::vector<GlslDialect> dialects{GlslDialect::Es300, GlslDialect::Desktop330};
    const hlsl::ProgramTable table = hlsl::ProgramTable::parse(buildGameProgramTable(".", dialects).serialize());
    for (const PairRequest& pair : gameProgramPairs("."))
        for (const ProgramRequest* request : {&pair.vertex, &pair.pixel})
            for (GlslDialect dialect : dialects) {
                const hlsl::ProgramKey key =
                    hlsl::programKey(request->source, request->entry, request->profile, dialect);
                const hlsl::CompileResult live =
                    hlsl::compile(request->source, request->entry, request->profile, dialect);
                const hlsl::StoredProgram* stored = table.find(key);
                // Both results are dereferenced below, so a failed compile or an absent key has to
                // end the test here.
                ASSERT_TRUE(live.code) << live.messages;
                ASSERT_NE(stored, nullptr) << hlsl::describe(key);
                hlsl::expectSameProgram(stored->code, stored->constants, *live.code, live.constants.entries());
            }
}

}  // namespace
}  // namespace QEL::shadertable
