#include "platform/hlsl/Compiler.h"
#include "tools/shadertable/GamePrograms.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace QEL::hlsl {
namespace {

// Every program of every game shader file compiles cleanly under every combination of its
// options, for desktop and for ES devices.
class ShaderSources : public ::testing::TestWithParam<gpu::GlslDialect> {};

TEST_P(ShaderSources, CompileWithEveryOptionCombination)
{
    ASSERT_TRUE(std::filesystem::is_directory("shaders"))
        << "no shaders/ in " << std::filesystem::current_path() << ": run it from the source folder, as ctest does";
    for (const shadertable::PairRequest& pair : shadertable::gameProgramPairs("."))
        for (const shadertable::ProgramRequest* request : {&pair.vertex, &pair.pixel}) {
            const CompileResult result = compile(request->source, request->entry, request->profile, GetParam());
            EXPECT_TRUE(result.code) << request->entry << " " << request->profile << " of\n"
                                     << request->source.substr(0, 200) << "\n"
                                     << result.messages;
        }
}

INSTANTIATE_TEST_SUITE_P(Dialects, ShaderSources,
                         ::testing::Values(gpu::GlslDialect::Desktop330, gpu::GlslDialect::Es300));

}  // namespace
}  // namespace QEL::hlsl
