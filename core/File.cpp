/*
 * Loads a whole file into memory and serves it from there in sequence. InputFile::open fills its
 * File through load, and read copies from that block and moves offset forward. An unreadable file
 * gives false, while a second open or a read past the end throws.
 */
#include "core/File.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/Exception.h"

namespace QEL {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The byte count of an open file, or -1 when it has none that fits the 32-bit size
// (a directory, a pipe, or a file of 2 GiB or more).
long measure(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(file);
    // The limit itself is refused, so the size plus the closing zero byte still fits 32 bits.
    // Without the seek back, reading would start at the end.
    if (size < 0 || size >= std::numeric_limits<std::int32_t>::max() || std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

}  // namespace

bool File::load(const std::string& path)
{
    if (bytes)
        throw Exception("QEL CORE (File)", "File already opened", path);
    std::error_code ignored;
    // Some systems let a directory be opened for reading, so it is turned away first.
    if (std::filesystem::is_directory(path, ignored))
        return false;
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    long size = measure(file.get());
    if (size < 0)
        return false;
    // Zero-filled, so a short read leaves zeros rather than stale memory.
    auto block = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size) + 1);
    std::fread(block.get(), 1, static_cast<std::size_t>(size), file.get());
    // The members change only after the last failure exit, so a failed load can be tried again on
    // the same object.
    bytes = std::move(block);
    byteCount = static_cast<std::int32_t>(size);
    return true;
}

bool InputFile::open(const std::string& path)
{
    if (opened)
        throw Exception("QEL CORE (InputFile)", "File already opened", "Cannot reOpen a file");
    filePath = path;
    if (!content.load(path))
        return false;
    opened = true;
    return true;
}

std::int32_t InputFile::read(void* destination, std::int32_t count)
{
    if (!opened)
        throw Exception("QEL CORE (InputFile)", "File not opened: " + filePath, "Cannot Read a closed file");
    // Comparing with the bytes left avoids overflow in offset + count: at position 8 of 10, a
    // count of 2 passes and 3 throws.
    if (count < 0 || count > content.size() - offset) {
        throw Exception("QEL CORE (InputFile)", "Read past end of file",
                        filePath + ": cannot read " + std::to_string(count) + " bytes at position " +
                            std::to_string(offset) + " of " + std::to_string(content.size()));
    }
    if (count > 0)
        std::memcpy(destination, content.data() + offset, static_cast<std::size_t>(count));
    offset += count;
    return count;
}

}  // namespace QEL
