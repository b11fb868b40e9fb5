#pragma once

/// Character tests for the syntax of files and options. They take any character type, or an `int` that may be an
/// end mark; nothing outside ASCII belongs to a class.
namespace ov::qkt {

constexpr bool IsAscii(auto c) noexcept
{
    return (c & ~0x7F) == 0;
}

constexpr bool IsAsciiDigit(auto c) noexcept
{
    return c >= '0' && c <= '9';
}

constexpr bool IsAsciiUpper(auto c) noexcept
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool IsAsciiLower(auto c) noexcept
{
    return c >= 'a' && c <= 'z';
}

constexpr bool IsAsciiAlpha(auto c) noexcept
{
    return IsAsciiUpper(c) || IsAsciiLower(c);
}

constexpr bool IsAsciiAlnum(auto c) noexcept
{
    return IsAsciiAlpha(c) || IsAsciiDigit(c);
}

/// Blank, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool IsAsciiSpace(auto c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class Char>
constexpr Char ToAsciiUpper(Char c) noexcept
{
    return IsAsciiLower(c) ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <class Char>
constexpr Char ToAsciiLower(Char c) noexcept
{
    return IsAsciiUpper(c) ? static_cast<Char>(c - 'A' + 'a') : c;
}

/// 0 to 9 for a digit, 10 to 35 for a letter, and for anything else 36, which is a digit in no base.
constexpr unsigned AsciiDigitValue(auto c) noexcept
{
    if (IsAsciiDigit(c))
        return static_cast<unsigned>(c - '0');
    return IsAsciiAlpha(c) ? static_cast<unsigned>(ToAsciiLower(c) - 'a' + 10) : 36;
}

constexpr bool IsAsciiHexDigit(auto c) noexcept
{
    return AsciiDigitValue(c) < 16;
}

} // namespace ov::qkt
