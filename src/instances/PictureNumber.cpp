#include "instances/PictureKinds.h"

#include "instances/DecimalDigits.h"
#include "qkt/Format.h"
#include "qkt/TextTools.h"

#include <algorithm>
#include <cmath>

namespace Kestrix::picture {
namespace {

constexpr int32_t kDefaultExponentDigits = 2;

/// Rounds as the number is written, so that 2.675 counts as a half although the double lies just below it.
double RoundToDecimals(double value, int32_t decimals)
{
    // From here on a double has no room for the half, and adding it would round an exact integer.
    constexpr double kNoFraction = 0x1p52;
    const double factor = std::pow(10.0, decimals);
    const double scaled = factor * (value + std::copysign(0.5 / factor, value));
    return std::abs(scaled) >= 1.0 && std::abs(scaled) < kNoFraction ? std::trunc(scaled) / factor : value;
}

class NumberWriter {
public:
    NumberWriter(const NumericPicture& picture, bool negative)
        : picture_(picture), negative_(negative),
          positions_(std::max(picture.integerDigits - (negative && !picture.sign ? 1 : 0), 0))
    {}

    StringBase Fixed(double value)
    {
        DecimalDigits digits(RoundToDecimals(value, picture_.fractionDigits));
        digits.Round(digits.point() + picture_.fractionDigits);
        if (picture_.strict && digits.point() > positions_)
            throw PictureError::ValueTooLarge;
        if (picture_.strict && digits.IsZero() && value != 0.0)
            throw PictureError::ValueTooSmall;

        WriteIntegerPart(digits, std::max(digits.point(), 0));
        WriteFraction(digits, digits.point(), picture_.fractionDigits);
        return std::move(text_);
    }

    StringBase Scientific(double value)
    {
        if (picture_.strict && positions_ == 0)
            throw PictureError::ExponentDoesNotFit;
        const int32_t fractionDigits = std::max(picture_.fractionDigits, picture_.strict ? 0 : 1);
        DecimalDigits digits(value);
        digits.Round(1 + fractionDigits);

        WriteIntegerPart(digits, 1);
        WriteFraction(digits, 1, fractionDigits);
        WriteExponent(digits.IsZero() ? 0 : digits.point() - 1);
        return std::move(text_);
    }

private:
    void WriteSign()
    {
        if (negative_ || picture_.sign)
            text_ += negative_ ? u'-' : picture_.sign;
    }

    void WriteIntegerPart(const DecimalDigits& digits, int32_t count)
    {
        const bool loneZero = count == 0 && (positions_ > 0 || negative_);
        const auto padding = static_cast<uint32_t>(std::max(positions_ - std::max(count, 1), 0));
        if (picture_.fill == u' ')
            text_.Append(padding, u' ');
        WriteSign();
        if (picture_.fill == u'0')
            text_.Append(padding, u'0');
        if (loneZero)
            text_ += u'0';
        digits.Append(text_, 0, count);
    }

    void WriteFraction(const DecimalDigits& digits, int32_t first, int32_t count)
    {
        if (!picture_.hasPoint && count == 0)
            return;
        text_ += u'.';
        digits.Append(text_, first, count);
        if (picture_.trim)
            ov::qkt::TrimRight(text_, u"0");
    }

    void WriteExponent(int32_t exponent)
    {
        const int32_t width = picture_.exponentDigits > 0 ? picture_.exponentDigits : kDefaultExponentDigits;
        const StringBase digits = ov::Format(u"%0*d", width, std::abs(exponent));
        if (picture_.strict && std::ssize(digits) > width)
            throw PictureError::ExponentDoesNotFit;
        text_ += picture_.exponentLetter;
        text_ += exponent < 0 ? u'-' : picture_.exponentSign;
        text_ += digits;
    }

    const NumericPicture& picture_;
    bool negative_;
    /// For integer digits. A minus takes one of them when the picture has no place for a sign.
    int32_t positions_;
    StringBase text_;
};

} // namespace

StringBase FormatNumber(double value, const NumericPicture& picture)
{
    if (!std::isfinite(value))
        throw PictureError::Unusable;
    NumberWriter writer(picture, value < 0.0);
    return picture.exponentLetter ? writer.Scientific(value) : writer.Fixed(value);
}

} // namespace Kestrix::picture
