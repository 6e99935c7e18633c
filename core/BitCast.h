#pragma once
// The bits of one trivially copyable value read as another type of the same size. The
// standard's own cast is missing from some libraries the engine is built with (the
// browser build's), while both compilers offer the builtin it is made of.

#include <type_traits>

namespace QEL {

template <class To, class From>
constexpr To bitCast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From), "bitCast needs types of the same size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                  "bitCast needs trivially copyable types");
    return __builtin_bit_cast(To, from);
}

}  // namespace QEL
