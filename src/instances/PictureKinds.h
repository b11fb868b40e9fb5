#pragma once

#include "instances/PictureFormat.h"

/// The three kinds of picture. Only the picture formatter includes this. All failures are thrown as `PictureError`.
namespace Kestrix::picture {

using ov::StringBase;
using ov::WideView;

inline constexpr char16_t kQuote = u'\'';
inline constexpr char16_t kTrimMark = u'|';
inline constexpr char16_t kDateMark = u'#';

/// A character that is 0 is absent.
struct NumericPicture {
    size_t consumed = 0;
    bool strict = false;
    bool hasPoint = false;
    bool trim = false;
    char16_t sign = 0;
    char16_t fill = 0;
    int32_t integerDigits = 0;
    int32_t fractionDigits = 0;
    char16_t exponentLetter = 0;
    char16_t exponentSign = u'+';
    int32_t exponentDigits = 0;
};

NumericPicture ParseNumeric(WideView picture);
StringBase FormatNumber(double value, const NumericPicture& picture);

bool IsDatePicture(WideView picture);
StringBase FormatDate(double calendarSeconds, WideView picture);

bool IsRadixPicture(WideView picture);
StringBase FormatRadix(double value, WideView picture);

} // namespace Kestrix::picture
