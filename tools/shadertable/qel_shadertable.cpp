// qel_shadertable [--dialect es300|desktop330]... <source root> <table file>
// Compiles every program the game asks for (tools/shadertable/GamePrograms) with the HLSL
// compiler, once per dialect (GLSL ES 3.00 when none is named), and writes the program
// table that builds without a compiler read.
#include "core/Exception.h"
#include "tools/shadertable/ProgramTableBuilder.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Once readArguments has returned, dialects holds at least one entry.
struct Arguments {
    std::vector<QEL::gpu::GlslDialect> dialects;
    std::string sourceRoot;
    std::string tablePath;
};

// Names must match exactly, case included; anything else throws, so a misspelt dialect stops the
// run before any shader is read.
QEL::gpu::GlslDialect dialectNamed(const std::string& name)
{
    if (name == "es300")
        return QEL::gpu::GlslDialect::Es300;
    if (name == "desktop330")
        return QEL::gpu::GlslDialect::Desktop330;
    throw QEL::Exception("QEL Shader Table", "Unknown dialect", "'" + name + "' is neither es300 nor desktop330.");
}

Arguments readArguments(int argc, char** argv)
{
    Arguments arguments;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // The dialect's name is consumed together with the option, so it is not counted as a path.
        // Options may stand before, between or after the two paths.
        if (argument == "--dialect" && i + 1 < argc)
            arguments.dialects.push_back(dialectNamed(argv[++i]));
        else
            paths.push_back(argument);
    }
    if (paths.size() != 2)
        throw QEL::Exception("QEL Shader Table", "Usage",
                             "qel_shadertable [--dialect es300|desktop330]... <source root> <table file>");
    if (arguments.dialects.empty())
        arguments.dialects.push_back(QEL::gpu::GlslDialect::Es300);
    arguments.sourceRoot = paths[0];
    arguments.tablePath = paths[1];
    return arguments;
}

// Replaces whatever the file held before.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing hands the buffered bytes to the system before the check. A failed open or write
    // leaves the stream in a failed state, so this one test reports those too.
    if (!file.flush())
        throw QEL::Exception("QEL Shader Table", "Cannot write the table", "Cannot write " + path + ".");
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const Arguments arguments = readArguments(argc, argv);
        // The whole table is built before the output is opened, so a shader that does not compile
        // leaves an earlier table file untouched.
        const QEL::hlsl::ProgramTable table =
            QEL::shadertable::buildGameProgramTable(arguments.sourceRoot, arguments.dialects);
        writeFile(arguments.tablePath, table.serialize());
        std::printf("%s: %zu programs\n", arguments.tablePath.c_str(), table.size());
        return 0;
    } catch (const QEL::Exception& error) {
        std::fprintf(stderr, "qel_shadertable: %s: %s\n", error.error.c_str(), error.description.c_str());
        return 1;
    }
}
