#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace QEL {

// A whole file loaded into memory, followed by one zero byte so text files can be
// used directly as zero-terminated strings.
class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&&) = default;
    File& operator=(File&&) = default;

    // False (and no change) when the file cannot be opened for reading; throws
    // "File already opened" when this object already holds a file.
    bool load(const std::string& path);

    // Null until loaded; then size() + 1 bytes, the last being 0.
    const std::uint8_t* data() const { return bytes.get(); }
    const char* text() const { return reinterpret_cast<const char*>(bytes.get()); }
    std::int32_t size() const { return byteCount; }

private:
    std::unique_ptr<std::uint8_t[]> bytes;
    std::int32_t byteCount = 0;
};

// Sequential reader over a loaded File. Multi-byte numbers are copied as they lie
// (little-endian files on a little-endian machine).
class InputFile {
public:
    // False when the file cannot be read; throws "File already opened" when called twice.
    bool open(const std::string& path);

    // Copies exactly `count` bytes and returns count. Throws when the file is not open,
    // and when the bytes asked for are not all in the file (nothing is copied then).
    std::int32_t read(void* destination, std::int32_t count);

    template <typename T>
    T read()
    {
        T value{};
        read(&value, sizeof(T));
        return value;
    }

    bool isOpen() const { return opened; }
    std::int32_t position() const { return offset; }
    const std::string& path() const { return filePath; }
    const File& file() const { return content; }

private:
    bool opened = false;
    File content;
    std::int32_t offset = 0;
    std::string filePath;
};

}  // namespace QEL
