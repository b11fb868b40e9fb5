/*
 * Reads texts as numbers and times, and writes numbers and times as texts. The constructor sorts
 * the format into a style once; IntegerText and RealText branch on it, while reading ignores it.
 * For numbers an enumeration takes precedence over number checks and styles. The object holds only
 * a view, references and a pointer, so format, markers, time format and enumeration must outlive
 * it.
 */
#include "instances/TextConversion.h"

#include "instances/TimeText.h"
#include "model/NumberScan.h"
#include "qkt/Format.h"
#include "qkt/LeadingInteger.h"
#include "qkt/NumberText.h"
#include "qkt/TextCompare.h"

#include <algorithm>

namespace Kestrix {
namespace {

using ov::qkt::ConversionKind;
using ov::qkt::EqualsNoCase;
using ov::qkt::NumberText;

constexpr WideView kNaNText = u"Nan";
constexpr WideView kInfinityText = u"INF";
constexpr WideView kNegativeInfinityText = u"-INF";
constexpr WideView kNoValueText = u"NoValue";

/// The picture that writes an integer as it is.
constexpr WideView kPlainPicture = u"D";

bool HasDirective(WideView format)
{
    return format.find(u'%') != WideView::npos;
}

/// Reads without a detour through double, which would drop the low digits of a 64-bit number.
template <std::integral To>
bool ReadExactly(To& to, WideView digits)
{
    // Example: 9007199254740993, which is 2^53 + 1, would come back from a double as
    // 9007199254740992.
    const auto number = ov::qkt::ReadLeadingInteger<To>(digits);
    // A minus sign with a nonzero value cannot fit an unsigned type, so "-1" is refused, while
    // "-0" passes as 0.
    const bool wrapped = std::is_unsigned_v<To> && number.value != 0 && digits.find(u'-') != WideView::npos;
    if (number.overflow || wrapped)
        return false;
    to = number.value;
    return true;
}

} // namespace

TextConversion::TextConversion(const UndefinedValues& undefined, WideView format,
                               const ov::util::conv::ITimeFormat& timeFormat, IEnumKx* enumeration)
    : undefined_(undefined), format_(format), style_(StyleOf(format)), timeFormat_(timeFormat),
      enumeration_(enumeration)
{}

// A format without a percent sign is a picture. One whose directives do not come down to a single
// number conversion cannot take a number, so numbers are then written plainly.
TextConversion::Style TextConversion::StyleOf(WideView format)
{
    if (!HasDirective(format))
        return Style::Picture;
    const std::optional<ConversionKind> kind = ov::qkt::SoleConversion(format);
    if (!kind || kind == ConversionKind::Text)
        return Style::Plain;
    if (kind == ConversionKind::Real)
        return Style::PrintReal;
    // The low 32 bits of 2^32 are all zero, so a directive that reads only those writes it just
    // like 0. Equal texts therefore mean that larger values must not go through this format.
    const bool dropsHighBits = ov::Format(format, int64_t{1} << 32).view() == ov::Format(format, 0).view();
    return dropsHighBits ? Style::PrintInteger32 : Style::PrintInteger;
}

std::optional<double> TextConversion::SpecialReal(const StringBase& text)
{
    if (EqualsNoCase(text.view(), kNaNText))
        return GetDoubleNaN();
    if (EqualsNoCase(text.view(), kInfinityText))
        return GetDoubleInfinity();
    if (EqualsNoCase(text.view(), kNegativeInfinityText))
        return GetDoubleNegInfinity();
    return std::nullopt;
}

bool TextConversion::IsUndefined(const StringBase& text) const
{
    return text == undefined_.Of<StringBase>() || EqualsNoCase(text.view(), kNoValueText);
}

// The first branch that applies decides: an item's value, then an exact integer, then a real. A
// failure inside ReadExactly is final and does not fall back to double.
template <class To>
bool TextConversion::ReadNumber(To& to, const StringBase& text) const
{
    if (enumeration_) {
        const int32_t value = enumeration_->GetItemValue(text);
        // The sign is tested before the conversion, so an item with the value -1 is refused for an
        // unsigned destination and leaves it untouched.
        return (std::is_signed_v<To> || value >= 0) && element::Convert(to, value);
    }
    if constexpr (std::integral<To>) {
        if (!Failed(CheckNumberText(text, NumberKind::Integer)))
            return ReadExactly(to, text);
    }
    // An integer destination gets here only with a text that failed the integer check, so only
    // such texts pass through double.
    return !Failed(CheckNumberText(text, NumberKind::Real)) && element::Convert(to, WideTextToDouble(text));
}

bool TextConversion::Convert(ToTimeKx& to, const StringBase& text) const
{
    if (SpecialReal(text) || IsUndefined(text)) {
        to = undefined_.Of<ToTimeKx>();
        return true;
    }
    // Parsing goes by the time format, not by `format_`, which belongs to the source type and so
    // describes texts here.
    const ov::util::conv::TimeFields time = timeFormat_.parse(text);
    const auto field = [](auto value) { return static_cast<int16_t>(value); };
    to.SetDateTime({field(time.year), field(time.month), field(time.day), field(time.hour), field(time.minute),
                    field(time.second)});
    to.SetFractionOfSecond(time.fraction);
    return true;
}

// Chosen over the header's template for a text source, so no undefined check runs here. With an
// enumeration the text is looked up and the item's name for that value is written.
bool TextConversion::Convert(StringBase& to, const StringBase& text) const
{
    if (enumeration_)
        to = enumeration_->GetItemName(enumeration_->GetItemValue(text));
    else
        to = text;
    return true;
}

template <class Integer>
StringBase TextConversion::IntegerText(Integer value) const
{
    if (enumeration_)
        return enumeration_->GetItemName(static_cast<int32_t>(value));
    // With a 32-bit directive, 4294967297 would lose its high bits and appear as 1; out of range,
    // it falls through to the plain digits below.
    if (style_ == Style::PrintInteger || (style_ == Style::PrintInteger32 && std::in_range<int32_t>(value)))
        return ov::Format(format_, value);
    // Pictures take a double, which is exact for integers only up to 2^53. The plain picture is
    // left out here so that 64-bit values keep all their digits.
    if (style_ == Style::Picture && format_ != kPlainPicture)
        return FormatWithPicture(static_cast<double>(value), 0, format_);
    return NumberText(value).wide();
}

template <class Real>
StringBase TextConversion::RealText(Real value) const
{
    // NaN and the infinities come before the enumeration and the style, and use the texts that
    // SpecialReal reads back.
    if (std::isnan(value))
        return kNaNText;
    if (std::isinf(value))
        return value < 0 ? kNegativeInfinityText : kInfinityText;
    if (enumeration_)
        return enumeration_->GetItemName(ConvertNumber<int32_t>(value));
    if (style_ == Style::Picture)
        return FormatWithPicture(value, 0, format_);
    if (style_ != Style::PrintReal)
        return NumberText::Shortest(value).wide();
    StringBase text = ov::Format(format_, value);
    // The decimal sign may follow the locale; a dot keeps the text independent of it.
    std::ranges::replace(text, u',', u'.');
    return text;
}

bool TextConversion::WriteTime(StringBase& to, const ToTimeKx& time) const
{
    if (enumeration_) {
        int32_t value = 0;
        // The answer comes before the assignment, so a time that fits no item value leaves the
        // destination as it was.
        if (!element::Convert(value, time))
            return false;
        to = enumeration_->GetItemName(value);
    } else if (HasDirective(format_)) {
        to = FormatTimeText(time, format_);
    } else {
        to = timeFormat_.format(ov::util::conv::fieldsOf(time));
    }
    return true;
}

// The header's templates call these members, whose bodies are visible only here, so a further
// number type needs its own line to link.
template bool TextConversion::ReadNumber(uint8_t&, const StringBase&) const;
template bool TextConversion::ReadNumber(int16_t&, const StringBase&) const;
template bool TextConversion::ReadNumber(int32_t&, const StringBase&) const;
template bool TextConversion::ReadNumber(int64_t&, const StringBase&) const;
template bool TextConversion::ReadNumber(uint64_t&, const StringBase&) const;
template bool TextConversion::ReadNumber(float&, const StringBase&) const;
template bool TextConversion::ReadNumber(double&, const StringBase&) const;
// Two integer types suffice, because the header widens every integer to one of them first.
template StringBase TextConversion::IntegerText(int64_t) const;
template StringBase TextConversion::IntegerText(uint64_t) const;
template StringBase TextConversion::RealText(float) const;
template StringBase TextConversion::RealText(double) const;

} // namespace Kestrix
