#pragma once

#include "qkt/StringBase.h"

#include <array>
#include <optional>
#include <span>
#include <variant>

/// A type-safe `printf` that never asks the locale: `Format(u"%s: line %ld", name, line)`.
///
/// - A conversion is `%[-+ #0][width][.precision][size]letter`, with the letters `d i u o x X c s e E f F g G`. Width
///   and precision may be `*`, and are cut to `kMaxFormatWidth`, a real's precision to `NumberText::kMaxPrecision`.
/// - An integer is cut to 32 bits, **with `l` too**; `I64`, `ll`, `I`, `z` and `j` mean 64 bits, `h` 16 and `hh` 8.
/// - `%s` takes wide and narrow (Windows-1252) text alike; a null pointer is the empty text.
/// - An argument of the wrong kind is converted: a real to the integer towards zero, an integer to a real, a number
///   to its shortest text. A text is always written as text.
/// - A conversion that is malformed or has no argument left is copied as it stands.
namespace ov::qkt {

inline constexpr int kMaxFormatWidth = 4096;

/// One argument with its type erased. It refers to a text and does not copy it.
class FormatArg {
public:
    using Value = std::variant<int64_t, uint64_t, double, char16_t, WideView, std::string_view>;

    template <class T>
    FormatArg(const T& argument) noexcept : value_(Erase(argument))
    {}

    const Value& value() const noexcept { return value_; }

private:
    static Value Erase(const char16_t* text) noexcept { return WideView(text ? text : u""); }
    static Value Erase(const char* text) noexcept { return std::string_view(text ? text : ""); }
    static Value Erase(WideView text) noexcept { return text; }
    static Value Erase(std::string_view text) noexcept { return text; }

    template <class T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, int> = 0>
    static Value Erase(T number) noexcept
    {
        if constexpr (std::is_enum_v<T>)
            return Erase(static_cast<std::underlying_type_t<T>>(number));
        else if constexpr (std::is_same_v<T, char16_t>)
            return number;
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<double>(number);
        else if constexpr (std::is_signed_v<T>)
            return static_cast<int64_t>(number);
        else
            return static_cast<uint64_t>(number);
    }

    Value value_;
};

using FormatArgs = std::span<const FormatArg>;

/// The result converts to `FormatArgs`: `log.Printf(format, MakeFormatArgs(args...))`.
template <class... Args>
std::array<FormatArg, sizeof...(Args)> MakeFormatArgs(const Args&... args) noexcept
{
    return {FormatArg(args)...};
}

StringBase FormatList(WideView format, FormatArgs args);
NarrowStringBase FormatList(std::string_view format, FormatArgs args);

template <class... Args>
StringBase Format(WideView format, const Args&... args)
{
    return FormatList(format, MakeFormatArgs(args...));
}

template <class... Args>
NarrowStringBase Format(std::string_view format, const Args&... args)
{
    return FormatList(format, MakeFormatArgs(args...));
}

/// `out` is any string, ours or the standard's, of the format's character type.
template <class String, class... Args>
String& AppendFormat(String& out, std::basic_string_view<typename String::value_type> format, const Args&... args)
{
    return out += Format(format, args...).view();
}

enum class ConversionKind { Signed, Unsigned, Real, Character, Text };

/// What a format from outside asks for, if it is well-formed and takes exactly one argument.
std::optional<ConversionKind> SoleConversion(WideView format) noexcept;
std::optional<ConversionKind> SoleConversion(std::string_view format) noexcept;

} // namespace ov::qkt

namespace ov {
using qkt::AppendFormat;
using qkt::Format;
} // namespace ov
