// The compiler of builds without glslang, on the table qel_shadertable wrote during this build.
#include "platform/hlsl/Compiler.h"
#include "tools/shadertable/GamePrograms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace QEL::shadertable {
namespace {

using gpu::GlslDialect;

// The table is read from shaders/ of the working folder, as the game reads it.
class PrebuiltCompiler : public ::testing::Test {
protected:
    void SetUp() override
    {
        requests = gameProgramPairs(".");
        std::filesystem::current_path(QEL_PREBUILT_TABLE_ROOT);
    }
    void TearDown() override { std::filesystem::current_path(sourceRoot); }

    const std::filesystem::path sourceRoot = std::filesystem::current_path();
    std::vector<PairRequest> requests;
};

TEST_F(PrebuiltCompiler, HandsOutEveryGameProgram)
{
    for (const PairRequest& pair : requests)
        for (const ProgramRequest* request : {&pair.vertex, &pair.pixel})
            for (GlslDialect dialect : {GlslDialect::Es300, GlslDialect::Desktop330}) {
                const hlsl::CompileResult result =
                    hlsl::compile(request->source, request->entry, request->profile, dialect);
                ASSERT_TRUE(result.code) << result.messages;
                EXPECT_TRUE(result.messages.empty());
                EXPECT_EQ(result.code->dialect, dialect);
                const char* version = dialect == GlslDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
                EXPECT_EQ(result.code->glsl.rfind(version, 0), 0u);
            }
}

// A request the game never makes fails as a compile error that says what was asked.
TEST_F(PrebuiltCompiler, UnknownRequestNamesWhatWasAsked)
{
    const ProgramRequest& known = requests.front().vertex;
    for (const ProgramRequest& request : {ProgramRequest{known.source, "vs_missing", known.profile},
                                          ProgramRequest{known.source + "\n", known.entry, known.profile},
                                          ProgramRequest{known.source, known.entry, "vs_2_0"}}) {
        const hlsl::CompileResult result = hlsl::compile(request.source, request.entry, request.profile);
        EXPECT_FALSE(result.code);
        EXPECT_TRUE(result.constants.size() == 0);
        for (const std::string& named :
             {request.entry, request.profile, std::to_string(request.source.size()) + " bytes",
              std::string("shaders/programs.table")})
            EXPECT_NE(result.messages.find(named), std::string::npos) << named << " in " << result.messages;
    }
}

}  // namespace
}  // namespace QEL::shadertable
