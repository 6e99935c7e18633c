/*
 * Turns values in row order into byte writes for a constant block. Each value is encoded as a
 * 32-bit word and paired with its offset; the pairs are sorted, and adjacent words are merged into
 * one write.
 */
#include "platform/hlsl/ConstantPacking.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace QEL::hlsl {

namespace {

template <typename T>
T clampedInteger(double value)
{
    // NaN would pass through the clamp, and casting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double high = static_cast<double>(std::numeric_limits<T>::max());
    // Truncates towards zero, then saturates: -2.7 becomes -2, and -1 as unsigned becomes 0.
    return static_cast<T>(std::clamp(std::trunc(value), low, high));
}

uint32_t encodeWord(ConstantStorage::Word word, double value)
{
    uint32_t bits = 0;
    switch (word) {
    case ConstantStorage::Word::Bool:
        bits = value != 0.0 ? 1u : 0u;
        break;
    case ConstantStorage::Word::Int:
        bits = static_cast<uint32_t>(clampedInteger<int32_t>(value));
        break;
    case ConstantStorage::Word::UInt:
        bits = clampedInteger<uint32_t>(value);
        break;
    case ConstantStorage::Word::Float: {
        const float f = static_cast<float>(value);
        std::memcpy(&bits, &f, sizeof bits);
        break;
    }
    }
    return bits;
}

void appendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&word);
    bytes.insert(bytes.end(), raw, raw + sizeof word);
}

}  // namespace

std::vector<ConstantWrite> packConstant(const Constant& constant, const ValueSource& values)
{
    const ConstantDesc& desc = constant.desc;
    const ConstantStorage& storage = constant.storage;
    // Surplus values are ignored. Zero columns give a count of 0, so the division below is not
    // reached.
    const uint32_t count = std::min(values.count, desc.rows * desc.columns);

    std::vector<std::pair<uint32_t, uint32_t>> words;  // (offset, encoded word)
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t row = k / desc.columns, column = k % desc.columns;
        words.emplace_back(storage.offset + row * storage.rowStep + column * storage.columnStep,
                           encodeWord(storage.word, values.value(k)));
    }
    // Row order need not be offset order. A 2x2 matrix with rowStep 4 and columnStep 16 yields 0,
    // 16, 4, 20; sorted, that makes two writes of 8 bytes, at 0 and 16.
    std::sort(words.begin(), words.end());

    // Neighbouring words go out together; a gap (padding, or components not given) splits.
    std::vector<ConstantWrite> writes;
    for (const auto& [offset, word] : words) {
        if (writes.empty() || writes.back().offset + writes.back().bytes.size() != offset)
            writes.push_back({offset, {}});
        appendWord(writes.back().bytes, word);
    }
    return writes;
}

}  // namespace QEL::hlsl
