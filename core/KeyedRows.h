#pragma once

#include <cstddef>
#include <cstdint>

namespace QEL {

// A table row that names the code it stands for, so that a table indexed by code can be
// checked against its codes when it is compiled, instead of by counting rows.
template <typename Key, typename Value>
struct KeyedRow {
    Key key;
    Value value;
};

template <typename Key>
constexpr int64_t keyCode(Key key)
{
    return static_cast<int64_t>(key);
}

// True when row i has the key first + i, for every row.
template <typename Key, typename Value, std::size_t N>
constexpr bool keysRunFrom(const KeyedRow<Key, Value> (&rows)[N], int64_t first)
{
    for (std::size_t i = 0; i < N; ++i)
        if (keyCode(rows[i].key) != first + static_cast<int64_t>(i))
            return false;
    return true;
}

// True when the rows' keys run first, first + 1, ... up to and including last, in order:
// a missing, extra or misplaced row makes it false. Meant for static_assert.
template <typename Key, typename Value, std::size_t N>
constexpr bool rowsRunFromTo(const KeyedRow<Key, Value> (&rows)[N], Key first, Key last)
{
    return keyCode(last) - keyCode(first) + 1 == static_cast<int64_t>(N) && keysRunFrom(rows, keyCode(first));
}

// True when there is one row for each code from 0 up to (not including) end, in order.
template <typename Key, typename Value, std::size_t N>
constexpr bool rowsRunUpTo(const KeyedRow<Key, Value> (&rows)[N], Key end)
{
    return keyCode(end) == static_cast<int64_t>(N) && keysRunFrom(rows, 0);
}

// The value of the row for `code` in rows that run from their first key to their last
// (checked with rowsRunFromTo), or `otherwise` for a code outside them.
template <typename Key, typename Value, std::size_t N>
constexpr Value valueOfCode(const KeyedRow<Key, Value> (&rows)[N], int64_t code, Value otherwise)
{
    const int64_t offset = code - keyCode(rows[0].key);
    return offset >= 0 && offset < static_cast<int64_t>(N) ? rows[offset].value : otherwise;
}

}  // namespace QEL
