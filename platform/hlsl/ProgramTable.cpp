/*
 * Turns a table of compiled programs into bytes and back, and answers lookups by compile request.
 * Writing goes from serialize through the write functions into a Writer; reading goes from load
 * through parse and the matching read functions over a Reader. Nothing in the bytes tags a field,
 * so each write function and its read partner must name the same fields in the same order and
 * width. The reading side checks counts, enum values, sizes and offsets as it goes and throws at
 * the first bad one, so a caller gets a whole table or an exception.
 */
#include "platform/hlsl/ProgramTable.h"

#include "core/Exception.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>
#include <utility>

namespace QEL::hlsl {

namespace {

const char* const Module = "QEL HLSL (ProgramTable)";
constexpr std::string_view magic = "QELPTAB1";
// Texture stages a sampler may name, as the compiler assigns them.
constexpr uint32_t samplerStages = 8;
// Fewest bytes a stored program, sampler slot and constant take: bounds for their counts.
constexpr size_t smallestProgram = 47;
// Two 4-byte fields, the length of an empty name and the index.
constexpr size_t smallestSampler = 8;
// An empty name 4, class and type 2, four shape fields 16, word 1, three storage fields 12: 35 in
// all. A field added to writeConstant changes this sum, and one added to a key or to the code
// changes smallestProgram.
constexpr size_t smallestConstant = 35;

[[noreturn]] void corrupt(const std::string& what)
{
    throw Exception(Module, "Corrupt program table", "The program table is damaged: " + what + ".");
}

class Writer {
public:
    void u8(uint8_t value) { bytes += static_cast<char>(value); }
    void u32(uint32_t value) { little(value, 4); }
    void u64(uint64_t value) { little(value, 8); }
    void text(std::string_view value)
    {
        // The length goes first and no terminator follows, so a text may hold any byte, zero
        // included.
        u32(static_cast<uint32_t>(value.size()));
        bytes += value;
    }
    // Empties the writer, so it is the last call made on it.
    std::string take() { return std::move(bytes); }

private:
    void little(uint64_t value, int size)
    {
        // Lowest byte first whatever the host's byte order: 258 as four bytes is 02 01 00 00.
        for (int i = 0; i < size; ++i)
            u8(static_cast<uint8_t>(value >> (8 * i)));
    }

    std::string bytes;
};

// Reads the little-endian fields back; every read and count is checked against the bytes
// that remain.
class Reader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : bytes(bytes) {}

    uint8_t u8() { return static_cast<uint8_t>(take(1)[0]); }
    uint32_t u32() { return static_cast<uint32_t>(little(4)); }
    uint64_t u64() { return little(8); }
    std::string text() { return std::string(take(u32())); }
    // A count of records of at least `smallest` bytes each.
    uint32_t count(size_t smallest, const char* what)
    {
        const uint32_t value = u32();
        // Dividing avoids the overflow that value * smallest could meet. With 100 bytes left and
        // records of at least 35, a count of 2 passes and 3 fails before any record is read.
        if (value > remaining() / smallest)
            corrupt(std::string("its ") + what + " count " + std::to_string(value) + " exceeds the file");
        return value;
    }
    // `last` must be the enumerator with the highest value; one added after it is refused here
    // until the callers pass the new one.
    template <typename Enum>
    Enum choice(Enum last, const char* what)
    {
        const uint8_t value = u8();
        if (value > static_cast<uint8_t>(last))
            corrupt(std::string("unknown ") + what + " " + std::to_string(value));
        return static_cast<Enum>(value);
    }
    void expect(std::string_view expected, const char* what)
    {
        if (take(expected.size()) != expected)
            corrupt(what);
    }
    size_t remaining() const { return bytes.size() - at; }

private:
    std::string_view take(size_t size)
    {
        // Compared with what remains rather than as at + size, which could wrap. It keeps `at`
        // within the bytes, so remaining() never underflows.
        if (size > remaining())
            corrupt("it ends at byte " + std::to_string(bytes.size()) + " inside a record");
        const std::string_view part = bytes.substr(at, size);
        at += size;
        return part;
    }
    uint64_t little(int size)
    {
        const std::string_view part = take(static_cast<size_t>(size));
        uint64_t value = 0;
        // From the last byte down, since the highest is stored last: 02 01 00 00 builds 0, 0, 1,
        // then 1 * 256 + 2 = 258.
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | static_cast<uint8_t>(part[static_cast<size_t>(i)]);
        return value;
    }

    std::string_view bytes;
    size_t at = 0;
};

void writeKey(Writer& out, const ProgramKey& key)
{
    out.u64(key.sourceHash);
    out.u64(key.sourceLength);
    out.text(key.entry);
    out.text(key.profile);
    out.u8(static_cast<uint8_t>(key.dialect));
}

ProgramKey readKey(Reader& in)
{
    ProgramKey key;
    key.sourceHash = in.u64();
    key.sourceLength = in.u64();
    key.entry = in.text();
    key.profile = in.text();
    key.dialect = in.choice(gpu::GlslDialect::Es300, "GLSL dialect");
    return key;
}

void writeCode(Writer& out, const gpu::ShaderCode& code)
{
    out.u8(static_cast<uint8_t>(code.stage));
    out.u8(static_cast<uint8_t>(code.dialect));
    out.text(code.glsl);
    out.text(code.constantBlockName);
    out.u32(code.constantBlockSize);
    out.u32(static_cast<uint32_t>(code.samplers.size()));
    for (const gpu::SamplerSlot& slot : code.samplers) {
        out.text(slot.glslName);
        out.u32(slot.samplerIndex);
    }
}

uint32_t samplerIndex(Reader& in)
{
    const uint32_t index = in.u32();
    if (index >= samplerStages)
        corrupt("sampler s" + std::to_string(index) + " is beyond the texture stages");
    return index;
}

gpu::ShaderCode readCode(Reader& in)
{
    gpu::ShaderCode code;
    code.stage = in.choice(gpu::ShaderStage::Pixel, "shader stage");
    code.dialect = in.choice(gpu::GlslDialect::Es300, "GLSL dialect");
    code.glsl = in.text();
    code.constantBlockName = in.text();
    code.constantBlockSize = in.u32();
    const uint32_t samplers = in.count(smallestSampler, "sampler");
    for (uint32_t i = 0; i < samplers; ++i) {
        // Read in a statement of its own, because the name precedes the index in the file.
        std::string name = in.text();
        code.samplers.push_back({std::move(name), samplerIndex(in)});
    }
    return code;
}

void writeConstant(Writer& out, const Constant& constant)
{
    const ConstantDesc& desc = constant.desc;
    out.text(desc.name);
    out.u8(static_cast<uint8_t>(desc.constantClass));
    out.u8(static_cast<uint8_t>(desc.type));
    // Rows, columns, elements, sampler index: the order in which readConstant takes them.
    for (uint32_t value : {desc.rows, desc.columns, desc.elements, desc.samplerIndex})
        out.u32(value);
    out.u8(static_cast<uint8_t>(constant.storage.word));
    for (uint32_t value : {constant.storage.offset, constant.storage.rowStep, constant.storage.columnStep})
        out.u32(value);
}

// Refuses 0 as well as sizes above `largest`; checkPlace subtracts 1 from rows and columns and
// relies on that.
uint32_t shapeSize(Reader& in, uint32_t largest, const std::string& name)
{
    const uint32_t value = in.u32();
    if (value < 1 || value > largest)
        corrupt("constant '" + name + "' has a size of " + std::to_string(value));
    return value;
}

// The setters write every component of the first element: it must lie inside the block.
void checkPlace(const Constant& constant, uint32_t blockSize)
{
    const ConstantDesc& desc = constant.desc;
    const ConstantStorage& storage = constant.storage;
    // The end of the last component, 4 bytes wide, summed in 64 bits so that large stored steps
    // cannot wrap around. A 4x4 constant at offset 16 with steps 16 and 4 ends at 16 + 48 + 12 + 4
    // = 80, so it needs a block of at least 80 bytes.
    const uint64_t end = uint64_t(storage.offset) + uint64_t(desc.rows - 1) * storage.rowStep +
                         uint64_t(desc.columns - 1) * storage.columnStep + 4;
    if (end > blockSize)
        corrupt("constant '" + desc.name + "' lies outside its constant block");
}

Constant readConstant(Reader& in, uint32_t blockSize)
{
    Constant constant;
    ConstantDesc& desc = constant.desc;
    desc.name = in.text();
    desc.constantClass = in.choice(ConstantClass::Object, "constant class");
    desc.type = in.choice(ConstantType::SamplerCube, "constant type");
    desc.rows = shapeSize(in, 4, desc.name);
    desc.columns = shapeSize(in, 4, desc.name);
    desc.elements = shapeSize(in, UINT32_MAX, desc.name);
    // Checked for constants of every class, so one that is no sampler must also be stored with an
    // index below 8.
    desc.samplerIndex = samplerIndex(in);
    constant.storage.word = in.choice(ConstantStorage::Word::Float, "constant word");
    constant.storage.offset = in.u32();
    constant.storage.rowStep = in.u32();
    constant.storage.columnStep = in.u32();
    // Object constants skip the check, so their storage fields may hold values that fit no block.
    if (desc.constantClass != ConstantClass::Object)
        checkPlace(constant, blockSize);
    return constant;
}

}  // namespace

bool ProgramKey::operator<(const ProgramKey& other) const
{
    // Compares all five fields, so two requests share an entry only when none differs. A field
    // added to ProgramKey must join both lists, or keys differing in it alone would count as
    // duplicates.
    return std::tie(sourceHash, sourceLength, entry, profile, dialect) <
           std::tie(other.sourceHash, other.sourceLength, other.entry, other.profile, other.dialect);
}

ProgramKey programKey(std::string_view source, std::string_view entry, std::string_view profile,
                      gpu::GlslDialect dialect)
{
    // 64-bit FNV-1a: with the length beside it, a few hundred texts never meet by chance.
    uint64_t hash = 0xcbf29ce484222325u;
    // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash. A
    // change of one space or line ending in the source already gives another key, so the table
    // must be built from the very text the game passes.
    for (char c : source)
        hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3u;
    return {hash, source.size(), std::string(entry), std::string(profile), dialect};
}

std::string describe(const ProgramKey& key)
{
    // Sixteen hex digits, leading zeros kept, and the terminator.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(key.sourceHash));
    return key.entry + " (" + key.profile + ", " +
           (key.dialect == gpu::GlslDialect::Es300 ? "GLSL ES 3.00" : "GLSL 3.30") + ") of a source text of " +
           std::to_string(key.sourceLength) + " bytes, hash " + hash;
}

void ProgramTable::add(const ProgramKey& key, StoredProgram program)
{
    // emplace leaves an existing entry as it was, so a refused program does not replace the first.
    if (!programs.emplace(key, std::move(program)).second)
        throw Exception(Module, "Program stored twice", "The program table already holds " + describe(key) + ".");
}

// The pointer, null when nothing matches, stays valid while the table lives: adding to a std::map
// does not move its entries.
const StoredProgram* ProgramTable::find(const ProgramKey& key) const
{
    const auto found = programs.find(key);
    return found == programs.end() ? nullptr : &found->second;
}

std::string ProgramTable::serialize() const
{
    Writer out;
    for (char c : magic)
        out.u8(static_cast<uint8_t>(c));
    out.u32(static_cast<uint32_t>(programs.size()));
    // The map iterates in key order, so the same programs give the same bytes in whatever order
    // they were added.
    for (const auto& [key, program] : programs) {
        writeKey(out, key);
        writeCode(out, program.code);
        out.u32(static_cast<uint32_t>(program.constants.size()));
        for (const Constant& constant : program.constants)
            writeConstant(out, constant);
    }
    return out.take();
}

ProgramTable ProgramTable::parse(std::string_view bytes)
{
    Reader in(bytes);
    in.expect(magic, "it does not start as a program table");
    ProgramTable table;
    const uint32_t count = in.count(smallestProgram, "program");
    for (uint32_t i = 0; i < count; ++i) {
        ProgramKey key = readKey(in);
        StoredProgram program{readCode(in), {}};
        const uint32_t constants = in.count(smallestConstant, "constant");
        // The code is read before its constants because their places are checked against its block
        // size.
        for (uint32_t c = 0; c < constants; ++c)
            program.constants.push_back(readConstant(in, program.code.constantBlockSize));
        // Asked before add so that a repeated key is reported as damage to the file, not as a
        // program stored twice.
        if (table.find(key))
            corrupt("it holds " + describe(key) + " twice");
        table.add(key, std::move(program));
    }
    // The count may be too small for the file; leftover bytes reveal it.
    if (in.remaining() != 0)
        corrupt(std::to_string(in.remaining()) + " bytes follow its last program");
    return table;
}

ProgramTable ProgramTable::load(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw Exception(Module, "Missing program table",
                        "Cannot read " + path.string() + ", the prebuilt shader programs of this build.");
    std::ostringstream bytes;
    bytes << file.rdbuf();
    try {
        // The temporary string lives until parse returns, and the table keeps its own copies of
        // the texts. An empty file also gets here and fails at the magic.
        return parse(bytes.str());
    } catch (Exception& error) {
        error.description = path.string() + ": " + error.description;
        // Rethrows the same object, so the path put before its description reaches the caller.
        throw;
    }
}

}  // namespace QEL::hlsl
