#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::tools {

// Appends little-endian values to a byte buffer, the encoding of every binary asset.
class ByteWriter {
public:
    void int32(int32_t value) { uint32(uint32_t(value)); }
    void uint32(uint32_t value);
    void uint16(uint16_t value);
    void uint8(uint8_t value) { bytes_.push_back(value); }
    void float32(float value);
    // An int32 byte count followed by the bytes, no terminator.
    void string(const std::string& text);
    void raw(const void* data, size_t size);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace QEL::tools
