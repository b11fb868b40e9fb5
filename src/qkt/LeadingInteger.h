#pragma once

#include "qkt/Ascii.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <string_view>

/// Reading the integer at the start of a text as C does: white space, a sign, and digits up to the first other
/// character. A text without digits gives 0, and a number out of range the nearest limit.
namespace ov::qkt {

template <std::integral T>
struct LeadingInteger {
    T value = 0;
    /// The characters read; 0 when there is no number.
    size_t length = 0;
    bool overflow = false;
};

namespace detail {

template <class T, class Char>
constexpr LeadingInteger<T> ReadLeadingInteger(std::basic_string_view<Char> text, unsigned base) noexcept
{
    const auto at = [text](size_t index) { return index < text.size() ? text[index] : Char{}; };
    size_t pos = 0;
    while (IsAsciiSpace(at(pos)))
        ++pos;
    const bool negative = at(pos) == '-';
    if (negative || at(pos) == '+')
        ++pos;
    if (base == 16 && at(pos) == '0' && ToAsciiLower(at(pos + 1)) == 'x' && IsAsciiHexDigit(at(pos + 2)))
        pos += 2;

    const size_t firstDigit = pos;
    uint64_t magnitude = 0;
    bool overflow = false;
    for (unsigned digit = 0; (digit = AsciiDigitValue(at(pos))) < base; ++pos) {
        overflow |= __builtin_mul_overflow(magnitude, base, &magnitude);
        overflow |= __builtin_add_overflow(magnitude, digit, &magnitude);
    }
    if (pos == firstDigit)
        return {};

    using Limits = std::numeric_limits<T>;
    const bool belowZero = negative && Limits::is_signed;
    if (overflow || magnitude > uint64_t{Limits::max()} + belowZero)
        return {belowZero ? Limits::min() : Limits::max(), pos, true};
    return {static_cast<T>(negative ? 0 - magnitude : magnitude), pos, false};
}

} // namespace detail

/// The `strtol` family for a base of 2 to 36. Base 16 allows "0x"; for an unsigned type a minus sign wraps around.
template <std::integral T>
constexpr LeadingInteger<T> ReadLeadingInteger(std::u16string_view text, unsigned base = 10) noexcept
{
    return detail::ReadLeadingInteger<T>(text, base);
}

template <std::integral T>
constexpr LeadingInteger<T> ReadLeadingInteger(std::string_view text, unsigned base = 10) noexcept
{
    return detail::ReadLeadingInteger<T>(text, base);
}

/// `text` is anything that gives a wide or narrow view.
constexpr int32_t Atoi(const auto& text) noexcept
{
    return ReadLeadingInteger<int32_t>(text).value;
}

constexpr int64_t Atoi64(const auto& text) noexcept
{
    return ReadLeadingInteger<int64_t>(text).value;
}

} // namespace ov::qkt
