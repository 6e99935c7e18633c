// Compiled programs kept by what was asked of the compiler, for builds that carry no HLSL
// compiler (the browser build): a host tool compiles every program the game asks for into a
// table file at build time, and the game looks its programs up there at run time.
#pragma once

#include "platform/gpu/ShaderCode.h"
#include "platform/hlsl/ConstantPacking.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace QEL::hlsl {

// Where the game finds its table: beside the HLSL sources, relative to the working folder.
inline constexpr const char* programTablePath = "shaders/programs.table";

// A compile request: the exact source text (as a hash and a length) and the other arguments.
struct ProgramKey {
    uint64_t sourceHash = 0;
    uint64_t sourceLength = 0;
    std::string entry;
    std::string profile;
    gpu::GlslDialect dialect = gpu::GlslDialect::Desktop330;

    bool operator<(const ProgramKey& other) const;
};

ProgramKey programKey(std::string_view source, std::string_view entry, std::string_view profile,
                      gpu::GlslDialect dialect);
// "vs_main (vs_1_1, GLSL ES 3.00) of a source text of 2468 bytes, hash 0123456789abcdef"
std::string describe(const ProgramKey& key);

struct StoredProgram {
    gpu::ShaderCode code;
    std::vector<Constant> constants;  // in constant table order
};

class ProgramTable {
public:
    // Throws an Exception when the key is already in the table.
    void add(const ProgramKey& key, StoredProgram program);
    const StoredProgram* find(const ProgramKey& key) const;
    size_t size() const { return programs.size(); }

    std::string serialize() const;
    // Throws an Exception naming the fault for bytes that are not a whole, valid table.
    static ProgramTable parse(std::string_view bytes);
    // Throws an Exception for a file that is missing, unreadable or not a valid table.
    static ProgramTable load(const std::filesystem::path& path);

private:
    std::map<ProgramKey, StoredProgram> programs;
};

}  // namespace QEL::hlsl
