#include "qkt/Format.h"

#include "qkt/FormatConversion.h"
#include "qkt/NumberText.h"

#include <cmath>
#include <string>

namespace ov::qkt {
namespace {

using detail::Conversion;
using detail::ConversionReader;
using Value = FormatArg::Value;

constexpr int kDefaultPrecision = 6;

/// A number before it is padded: zeros go between the two parts.
struct Numeral {
    std::string prefix;
    std::string digits;
    bool takesZeros = true;
};

double AsReal(const Value& value)
{
    const auto convert = []<class T>(T number) {
        if constexpr (std::is_arithmetic_v<T>)
            return static_cast<double>(number);
        else
            return 0.0;
    };
    return std::visit(convert, value);
}

/// The value in two's complement; a real saturates.
uint64_t AsBits(const Value& value)
{
    if (const auto* const number = std::get_if<uint64_t>(&value))
        return *number;
    if (const auto* const number = std::get_if<int64_t>(&value))
        return static_cast<uint64_t>(*number);
    const double real = AsReal(value);
    if (std::abs(real) < 0x1p63)
        return static_cast<uint64_t>(static_cast<int64_t>(real));
    return std::isnan(real) ? 0 : static_cast<uint64_t>(real < 0 ? INT64_MIN : INT64_MAX);
}

int AsWidth(const Value& value)
{
    return static_cast<int>(
        std::clamp<int64_t>(static_cast<int64_t>(AsBits(value)), -kMaxFormatWidth, kMaxFormatWidth));
}

const char* Sign(const Conversion& conversion, bool negative) noexcept
{
    return negative ? "-" : conversion.plus ? "+" : conversion.blank ? " " : "";
}

Numeral IntegerNumeral(const Conversion& conversion, uint64_t bits)
{
    const uint64_t mask = UINT64_MAX >> (64 - conversion.bits);
    const bool isSigned = conversion.kind == ConversionKind::Signed;
    const bool negative = isSigned && (bits & mask) > mask / 2;
    const uint64_t magnitude = (negative ? 0 - bits : bits) & mask;
    const int base = conversion.letter == 'o' ? 8 : ToAsciiLower(conversion.letter) == 'x' ? 16 : 10;

    Numeral numeral{isSigned ? Sign(conversion, negative) : "", {}, conversion.precision < 0};
    if (magnitude != 0 || conversion.precision != 0)
        numeral.digits = NumberText(magnitude, base).view();
    if (std::cmp_greater(conversion.precision, numeral.digits.size()))
        numeral.digits.insert(0, conversion.precision - numeral.digits.size(), '0');
    if (conversion.alternate && base == 8 && !numeral.digits.starts_with('0'))
        numeral.prefix += '0';
    if (conversion.alternate && base == 16 && magnitude != 0)
        numeral.prefix = {'0', conversion.letter};
    return numeral;
}

/// Like `%g`, but trailing zeros stay.
NumberText GeneralWithZeros(double magnitude, int precision) noexcept
{
    const int decimals = std::clamp(precision, 1, NumberText::kMaxPrecision) - 1;
    const NumberText scientific = NumberText::Scientific(magnitude, decimals);
    const int exponent = Atoi(scientific.view().substr(scientific.view().find('e') + 1));
    return exponent < -4 || exponent > decimals ? scientific : NumberText::Fixed(magnitude, decimals - exponent);
}

NumberText RealDigits(const Conversion& conversion, double magnitude) noexcept
{
    const int precision = conversion.precision < 0 ? kDefaultPrecision : conversion.precision;
    switch (ToAsciiLower(conversion.letter)) {
    case 'e':
        return NumberText::Scientific(magnitude, precision);
    case 'f':
        return NumberText::Fixed(magnitude, precision);
    default:
        return conversion.alternate ? GeneralWithZeros(magnitude, precision)
                                    : NumberText::General(magnitude, precision);
    }
}

Numeral RealNumeral(const Conversion& conversion, double value)
{
    Numeral numeral{Sign(conversion, std::signbit(value)), std::string(RealDigits(conversion, std::abs(value))),
                    std::isfinite(value)};
    std::string& digits = numeral.digits;
    if (conversion.alternate && std::isfinite(value) && digits.find('.') == digits.npos)
        digits.insert(std::min(digits.find('e'), digits.size()), 1, '.');
    return numeral;
}

template <class String>
class Formatter {
public:
    using View = typename String::View;

    explicit Formatter(FormatArgs args) noexcept : args_(args) {}

    String Run(View format) &&
    {
        for (size_t percent = 0; (percent = format.find('%')) != View::npos;) {
            out_.Append(format.substr(0, percent));
            format = Expand(format.substr(percent + 1));
        }
        return std::move(out_.Append(format));
    }

private:
    /// Writes what a percent sign stands for, and answers the format behind it.
    View Expand(View rest)
    {
        ConversionReader reader(rest);
        const std::optional<Conversion> conversion = reader.Read();
        if (!conversion || conversion->ArgumentCount() > args_.size()) {
            out_ += '%';
            return rest.substr(rest.starts_with('%') ? 1 : 0);
        }
        const Conversion complete = WithStarArguments(*conversion);
        std::visit([&](auto argument) { Write(complete, argument); }, Next());
        return reader.rest();
    }

    const Value& Next() noexcept { return std::exchange(args_, args_.subspan(1)).front().value(); }

    Conversion WithStarArguments(Conversion conversion)
    {
        if (conversion.widthFromArgument) {
            const int width = AsWidth(Next());
            conversion.left |= width < 0;
            conversion.width = std::abs(width);
        }
        if (conversion.precisionFromArgument)
            conversion.precision = AsWidth(Next());
        return conversion;
    }

    template <class Char>
    void Write(const Conversion& conversion, std::basic_string_view<Char> text)
    {
        if (conversion.kind == ConversionKind::Text && conversion.precision >= 0)
            text = text.substr(0, conversion.precision);
        const uint32_t padding = Padding(conversion, text.size());
        out_.Append(conversion.left ? 0 : padding, ' ').Append(text).Append(conversion.left ? padding : 0, ' ');
    }

    template <class Number>
    void Write(const Conversion& conversion, Number number)
    {
        switch (conversion.kind) {
        case ConversionKind::Signed:
        case ConversionKind::Unsigned:
            return WriteNumeral(conversion, IntegerNumeral(conversion, AsBits(number)));
        case ConversionKind::Real:
            return WriteNumeral(conversion, RealNumeral(conversion, AsReal(number)));
        case ConversionKind::Character:
            return WriteCharacter(conversion, number);
        case ConversionKind::Text:
            if constexpr (std::is_same_v<Number, char16_t>)
                return WriteCharacter(conversion, number);
            else if constexpr (std::is_same_v<Number, double>)
                return Write(conversion, NumberText::Shortest(number).view());
            else
                return Write(conversion, NumberText(number).view());
        }
    }

    /// A number that fits a byte is a character of the code page, any other a UTF-16 unit.
    void WriteCharacter(const Conversion& conversion, const Value& value)
    {
        const auto code = static_cast<int64_t>(AsBits(value));
        const auto byte = static_cast<char>(code);
        const auto unit = static_cast<char16_t>(code);
        if (code <= UINT8_MAX && !std::holds_alternative<char16_t>(value))
            Write(conversion, std::string_view(&byte, 1));
        else
            Write(conversion, WideView(&unit, 1));
    }

    void WriteNumeral(const Conversion& conversion, Numeral numeral)
    {
        std::string& text = numeral.prefix;
        if (conversion.zeros && !conversion.left && numeral.takesZeros)
            text.append(Padding(conversion, text.size() + numeral.digits.size()), '0');
        text += numeral.digits;
        if (IsAsciiUpper(conversion.letter))
            std::ranges::transform(text, text.begin(), ToAsciiUpper<char>);
        Write(conversion, std::string_view(text));
    }

    static uint32_t Padding(const Conversion& conversion, size_t length) noexcept
    {
        return std::cmp_greater(conversion.width, length) ? static_cast<uint32_t>(conversion.width - length) : 0;
    }

    FormatArgs args_;
    String out_;
};

template <class View>
std::optional<ConversionKind> FindSoleConversion(View format) noexcept
{
    std::optional<ConversionKind> found;
    for (size_t percent = 0; (percent = format.find('%')) != View::npos;) {
        format.remove_prefix(percent + 1);
        if (format.starts_with('%')) {
            format.remove_prefix(1);
            continue;
        }
        const std::optional<Conversion> conversion = ConversionReader(format).Read();
        if (found || !conversion || conversion->ArgumentCount() != 1)
            return std::nullopt;
        found = conversion->kind;
    }
    return found;
}

} // namespace

StringBase FormatList(WideView format, FormatArgs args)
{
    return Formatter<StringBase>(args).Run(format);
}

NarrowStringBase FormatList(std::string_view format, FormatArgs args)
{
    return Formatter<NarrowStringBase>(args).Run(format);
}

std::optional<ConversionKind> SoleConversion(WideView format) noexcept
{
    return FindSoleConversion(format);
}

std::optional<ConversionKind> SoleConversion(std::string_view format) noexcept
{
    return FindSoleConversion(format);
}

} // namespace ov::qkt
