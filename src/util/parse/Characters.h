#pragma once

#include "qkt/Ascii.h"

#include <string_view>

/// The classes of bytes that the scanners of ATF, ISO 10303-21 and EXPRESS share.
namespace ov::util::parse {

/// A carriage return is none.
constexpr bool IsBlank(char c)
{
    return qkt::IsAsciiSpace(c) && c != '\r';
}

constexpr bool IsPrintable(char c)
{
    return !qkt::IsAscii(c) || (c >= ' ' && c <= '~');
}

/// Every byte outside ASCII counts as a letter.
constexpr bool IsNameCharacter(char c)
{
    return !qkt::IsAscii(c) || qkt::IsAsciiAlnum(c) || c == '_';
}

/// NUL beyond the end.
constexpr char ByteAt(std::string_view text, size_t position)
{
    return position < text.size() ? text[position] : '\0';
}

/// The first position from `from` on whose byte fails the test.
constexpr size_t SkipWhile(std::string_view text, size_t from, auto test)
{
    while (from < text.size() && test(text[from]))
        ++from;
    return from;
}

constexpr size_t SkipDigits(std::string_view text, size_t from)
{
    return SkipWhile(text, from, qkt::IsAsciiDigit<char>);
}

constexpr size_t SkipSign(std::string_view text, size_t from)
{
    return from + (ByteAt(text, from) == '+' || ByteAt(text, from) == '-');
}

} // namespace ov::util::parse
