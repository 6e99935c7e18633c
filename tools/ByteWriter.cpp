/*
 * Splits numbers into bytes, lowest first, and appends them to one growing buffer, so the order of
 * the calls is the layout of the asset.
 */
#include "tools/ByteWriter.h"

#include "tools/ContentError.h"

#include <cstring>
#include <limits>

namespace QEL::tools {

void ByteWriter::uint32(uint32_t value)
{
    // 0x01020304 is appended as 04 03 02 01, whatever byte order the host uses.
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(uint8_t(value >> shift));
}

void ByteWriter::uint16(uint16_t value)
{
    bytes_.push_back(uint8_t(value));
    bytes_.push_back(uint8_t(value >> 8));
}

void ByteWriter::float32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    uint32(bits);
}

void ByteWriter::string(const std::string& text)
{
    // Checked before the count is written, so a refused text leaves the buffer unchanged.
    if (text.size() > size_t(std::numeric_limits<int32_t>::max()))
        throw ContentError("text too long for a scene string");
    int32(int32_t(text.size()));
    raw(text.data(), text.size());
}

void ByteWriter::raw(const void* data, size_t size)
{
    auto bytes = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
}

}  // namespace QEL::tools
