/*
 * Turns a real into a string of decimal digits and the place of its point, so that a caller can
 * round it and lay out the text itself. The sign is dropped, and zero is kept as no digits at all.
 */
#include "instances/DecimalDigits.h"

#include "qkt/LeadingInteger.h"
#include "qkt/NumberText.h"

#include <algorithm>
#include <cmath>

namespace Kestrix {

DecimalDigits::DecimalDigits(double value)
{
    if (value == 0.0)
        return;
    const auto number = ov::qkt::NumberText::Scientific(std::abs(value), std::numeric_limits<double>::max_digits10 - 1);
    const size_t exponent = number.view().find('e');
    digits_ = number.view().substr(0, exponent);
    std::erase(digits_, '.');
    // Scientific notation has one digit before its point, hence the 1: 123 is 1.23e+02, which puts
    // the point after 3 digits.
    point_ = ov::qkt::Atoi(number.view().substr(exponent + 1)) + 1;
}

void DecimalDigits::Round(int32_t count)
{
    if (count >= std::ssize(digits_))
        return;
    // A count of 0 still looks at the first digit, so 0.7 rounds to 1. A negative count leaves no
    // digits, which reads as zero.
    const bool up = count >= 0 && digits_[count] >= '5';
    digits_.resize(std::max(count, 0));
    if (!up)
        return;

    // A carry runs through trailing nines, which become zeros that `Append` supplies. So 1296 at 3
    // digits goes from 129 to 12 to 13, with the point still after 4. If all are nines, as for
    // 9.996 at 3 digits, a new leading 1 moves the point from 1 to 2.
    digits_.resize(digits_.find_last_not_of('9') + 1);
    if (digits_.empty()) {
        digits_.push_back('0');
        ++point_;
    }
    ++digits_.back();
}

void DecimalDigits::Append(ov::StringBase& text, int32_t first, int32_t count) const
{
    // Indices outside the digits give zeros. For 0.05, two digits from index -1 on are 05.
    for (int32_t index = first; index < first + count; ++index)
        text += index >= 0 && index < std::ssize(digits_) ? static_cast<char16_t>(digits_[index]) : u'0';
}

} // namespace Kestrix
