#pragma once

#include <algorithm>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <span>

namespace ov::qkt {

/// Bytes that belong to someone else.
using ByteView = std::span<const uint8_t>;

/// The two ranges must not overlap.
inline void ReverseCopy(size_t count, void* destination, const void* source) noexcept
{
    const auto* const first = static_cast<const uint8_t*>(source);
    std::reverse_copy(first, first + count, static_cast<uint8_t*>(destination));
}

/// An integer or real of 1, 2, 4 or 8 bytes in the other byte order.
template <class T>
constexpr T ByteSwapped(T value) noexcept
{
    if constexpr (sizeof(T) == 1)
        return value;
    else if constexpr (sizeof(T) == 2)
        return std::bit_cast<T>(__builtin_bswap16(std::bit_cast<uint16_t>(value)));
    else if constexpr (sizeof(T) == 4)
        return std::bit_cast<T>(__builtin_bswap32(std::bit_cast<uint32_t>(value)));
    else
        return std::bit_cast<T>(__builtin_bswap64(std::bit_cast<uint64_t>(value)));
}

/// Reads a number from memory of any alignment.
template <class T>
T LoadNumber(const void* source, std::endian order = std::endian::little) noexcept
{
    T value;
    std::memcpy(&value, source, sizeof value);
    return order == std::endian::native ? value : ByteSwapped(value);
}

/// Writes a number to memory of any alignment.
template <class T>
void StoreNumber(void* destination, T value, std::endian order = std::endian::little) noexcept
{
    const T stored = order == std::endian::native ? value : ByteSwapped(value);
    std::memcpy(destination, &stored, sizeof stored);
}

/// Answers -1, 0 or 1; a view sorts after its own beginning.
inline int CompareBytes(ByteView a, ByteView b) noexcept
{
    const auto order = std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
    return std::is_gt(order) - std::is_lt(order);
}

} // namespace ov::qkt
