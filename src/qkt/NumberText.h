#pragma once

#include "qkt/StringBase.h"

#include <charconv>
#include <concepts>

namespace ov::qkt {

/// A number as ASCII text on the stack: no allocation, no locale. A view of it lives as long as the object.
///
///     line += NumberText(id);
///     AppendAscii(wide, NumberText::General(value, 15));
///
/// Exponents have a sign and at least two digits; what is not finite reads "inf", "-inf", "nan" or "-nan".
class NumberText {
public:
    /// A greater precision is cut to this one.
    static constexpr int kMaxPrecision = 128;

    template <std::integral T>
    explicit NumberText(T value, int base = 10) noexcept
    {
        Print(+value, base);
    }

    /// As `%.*g`.
    static NumberText General(double value, int precision = 6) noexcept;
    /// As `%.*e`.
    static NumberText Scientific(double value, int precision = 6) noexcept;
    /// As `%.*f`.
    static NumberText Fixed(double value, int precision = 6) noexcept;
    /// The shortest text that a correctly rounding reader turns back into the same value.
    static NumberText Shortest(double value) noexcept;
    static NumberText Shortest(float value) noexcept;

    std::string_view view() const noexcept { return {text_, size_}; }
    operator std::string_view() const noexcept { return view(); }
    StringBase wide() const { return StringBase(view()); }

private:
    template <class... Arguments>
    NumberText(std::in_place_t, Arguments... arguments) noexcept
    {
        Print(arguments...);
    }

    template <class... Arguments>
    void Print(Arguments... arguments) noexcept
    {
        size_ = static_cast<size_t>(std::to_chars(text_, text_ + sizeof text_, arguments...).ptr - text_);
    }

    /// The sign, the 309 digits of the largest double and the point.
    static constexpr int kMaxBeforeFraction = 311;

    size_t size_;
    char text_[kMaxBeforeFraction + kMaxPrecision];
};

/// Appends ASCII text, such as a number, to a wide string.
inline StringBase& AppendAscii(StringBase& out, std::string_view text)
{
    return out.Append(text);
}

/// The same for `std::u16string` and its like.
template <class WideString>
WideString& AppendAscii(WideString& out, std::string_view text)
{
    const size_t start = out.size();
    out.resize(start + text.size());
    for (size_t i = 0; i < text.size(); ++i)
        out[start + i] = static_cast<unsigned char>(text[i]);
    return out;
}

} // namespace ov::qkt
