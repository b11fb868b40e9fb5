/*
 * Writes a time by walking the format once: ordinary characters are copied, and each directive is
 * handed to a helper along with the broken-down date and the fraction.
 */
#include "instances/TimeText.h"

#include "qkt/Ascii.h"
#include "qkt/Format.h"

#include <algorithm>
#include <cmath>

namespace Kestrix {
namespace {

using ov::StringBase;

StringBase Padded(int32_t value, int32_t width = 2)
{
    // The star takes the width from the argument list, so 7 becomes "07" at width 2; longer
    // numbers are not cut.
    return ov::Format(u"%0*d", width, value);
}

StringBase Directive(char16_t letter, int32_t width, const DateTime& date, double fraction)
{
    const bool afternoon = date.hour > 12;
    switch (letter) {
    case u'Y':
        return width == 2 ? Padded(date.year % 100) : Padded(date.year, 4);
    case u'm':
        return Padded(date.month);
    case u'd':
        return Padded(date.day);
    case u'H':
        return Padded(date.hour);
    case u'I':
        return Padded(afternoon ? date.hour - 12 : date.hour);
    case u'p':
        return afternoon ? u"PM" : u"AM";
    case u'M':
        return Padded(date.minute);
    case u'S':
        return Padded(date.second);
    case u's':
        // A missing digit arrives as 0 and counts as 1. The product is truncated: a fraction of
        // 0.0456 at width 3 gives 45.6, then "045".
        width = std::max(width, 1);
        return Padded(static_cast<int32_t>(fraction * std::pow(10.0, width)), width);
    default:
        return StringBase(1, letter);
    }
}

} // namespace

StringBase FormatTimeText(const ToTimeKx& time, ov::WideView format)
{
    const DateTime date = time.GetDateTime();
    StringBase text;
    for (auto at = format.begin(); at != format.end(); ++at) {
        if (*at != u'%') {
            text += *at;
            continue;
        }
        ++at;
        // Only one digit is taken: "%12d" reads 1 as the width and 2 as the directive, and gives
        // "2d".
        const int32_t width = at != format.end() && ov::qkt::IsAsciiDigit(*at) ? *at++ - u'0' : 0;
        // Tested after the digit, since both "%" and "%3" can end the format. The text built so
        // far is dropped.
        if (at == format.end())
            return u"Format Error!";
        text += Directive(*at, width, date, time.GetFractionOfSecond());
    }
    return text;
}

} // namespace Kestrix
