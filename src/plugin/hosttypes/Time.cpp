/*
 * Keeps a time as whole seconds since 1904 plus a binary fraction, and converts it to and from
 * calendar seconds, date fields and ASAM digit strings. kEpoch is taken off when calendar values
 * come in and added back when they go out. Setters that start from date fields meet in
 * SetSecondsAndFraction. Parsing and formatting walk the same kAsamFields table, so a change there
 * affects both directions.
 */
#include "plugin/hosttypes/Time.h"

#include "qkt/LeadingInteger.h"

#include <algorithm>

namespace Kestrix {
namespace {

using ov::qkt::Int128FromDoubles;

constexpr int16_t kLastAsamYear = 9999;
constexpr auto kEpochAsReal = static_cast<double>(ToTimeKx::kEpoch);

struct AsamField {
    int16_t DateTime::*field;
    size_t start;
    size_t width;
};

// ReadField recognises the fraction fields by this width alone, so a whole-number field must not
// be three digits wide.
constexpr size_t kSubsecondWidth = 3;
// The entries cover digits 0 to 22 without a gap. FormatAsamDate relies on this, because it copies
// from an array that only these entries fill.
constexpr AsamField kAsamFields[] = {
    {&DateTime::year, 0, 4},         {&DateTime::month, 4, 2},        {&DateTime::day, 6, 2},
    {&DateTime::hour, 8, 2},         {&DateTime::minute, 10, 2},      {&DateTime::second, 12, 2},
    {&DateTime::millisecond, 14, 3}, {&DateTime::microsecond, 17, 3}, {&DateTime::nanosecond, 20, 3},
};

int16_t ReadField(std::string_view text, const AsamField& field)
{
    // substr throws for a start beyond the end, so the start is held to the length of a short
    // text.
    const std::string_view digits = text.substr(std::min(field.start, text.size()), field.width);
    if (field.width != kSubsecondWidth)
        return static_cast<int16_t>(ov::qkt::Atoi(digits));
    // Zeros fill on the right because these are decimal places: a final 5 means 500.
    char filled[kSubsecondWidth] = {'0', '0', '0'};
    std::ranges::copy(digits, filled);
    return static_cast<int16_t>(ov::qkt::Atoi(std::string_view(filled, kSubsecondWidth)));
}

/// Whole seconds that a double holds exactly.
constexpr int64_t kExactSeconds = int64_t{1} << 53;

/// The fraction half of `DoubleToInt128(fraction)`, at once for the fractions in [0, 1) that nearly every time has.
uint64_t FractionBits(double fraction)
{
    // The largest double below 1 scales to 2^64 - 2048, so the cast cannot overflow; 0.5 gives
    // 2^63. NaN fails both comparisons and takes the general path.
    if (fraction >= 0.0 && fraction < 1.0)
        return static_cast<uint64_t>(fraction * 0x1p64);
    return ov::qkt::DoubleToInt128(fraction).fraction;
}

} // namespace

ToTimeKx::ToTimeKx(double calendarSeconds, double fraction)
    : value_(Int128FromDoubles(calendarSeconds - kEpochAsReal, fraction))
{}

ToTimeKx ToTimeKx::FromSeconds(double secondsSince1904)
{
    return ToTimeKx(ov::qkt::DoubleToInt128(secondsSince1904));
}

ToTimeKx ToTimeKx::FromSecondsAndFraction(int64_t secondsSince1904, double fraction)
{
    return ToTimeKx(ov::qkt::Fixed128{FractionBits(fraction), secondsSince1904});
}

double ToTimeKx::GetSeconds() const
{
    return Fixed128ToDouble(value_);
}

double ToTimeKx::GetCalendarSeconds() const
{
    return GetSeconds() + kEpochAsReal;
}

double ToTimeKx::GetCalendarWholeSeconds() const
{
    return static_cast<double>(value_.integer) + kEpochAsReal;
}

double ToTimeKx::GetFractionOfSecond() const
{
    return Int128FractionToDouble(value_);
}

void ToTimeKx::SetSecondsAndFraction(int64_t secondsSince1904, double fraction)
{
    *this = FromSecondsAndFraction(secondsSince1904, fraction);
}

void ToTimeKx::SetFractionOfSecond(double fraction)
{
    // The sum of whole seconds and a fraction in [0, 1) neither rounds nor carries.
    if (fraction >= 0.0 && fraction < 1.0 && value_.integer >= -kExactSeconds && value_.integer <= kExactSeconds) {
        value_.fraction = FractionBits(fraction);
        return;
    }
    value_ = Int128FromDoubles(static_cast<double>(value_.integer), fraction);
}

void ToTimeKx::SetCalendarSecondsKeepFraction(double calendarSeconds)
{
    *this = ToTimeKx(calendarSeconds, GetFractionOfSecond());
}

DateTime ToTimeKx::GetDateTime() const
{
    int64_t calendarSeconds = 0;
    // On overflow the builtin stores a wrapped, negative sum. The plain seconds replace it, so a
    // time at the far end stays in the future.
    if (__builtin_add_overflow(value_.integer, kEpoch, &calendarSeconds))
        calendarSeconds = value_.integer;
    DateTime fields = SecondsToDate(calendarSeconds);
    const Subseconds subseconds = FractionToSubseconds(GetFractionOfSecond());
    fields.millisecond = subseconds.millisecond;
    fields.microsecond = subseconds.microsecond;
    fields.nanosecond = subseconds.nanosecond;
    return fields;
}

void ToTimeKx::SetDateTime(const DateTime& fields)
{
    const auto& [year, month, day, hour, minute, second, milli, micro, nano] = fields;
    SetSecondsAndFraction(DateToSeconds(year, month, day, hour, minute, second) - kEpoch,
                          SubsecondsToFraction(milli, micro, nano));
}

void ToTimeKx::SetDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                           double fraction)
{
    // The overload for DateTime has no such case. Here day 1 and hour 2 with year and month 0 give
    // 93,600 seconds.
    const int64_t seconds = year == 0 && month == 0 ? DaysHoursMinutesSecondsToSeconds(day, hour, minute, second)
                                                    : DateToSeconds(year, month, day, hour, minute, second);
    SetSecondsAndFraction(seconds - kEpoch, fraction);
}

void ToTimeKx::FormatAsamDate(int32_t length, char* buffer) const
{
    if (length < 0)
        return;
    DateTime fields = GetDateTime();
    // A negative year would give negative remainders and so characters below '0'; one above 9999
    // would lose its leading digits.
    fields.year = std::clamp<int16_t>(fields.year, 0, kLastAsamYear);
    char digits[kAsamDateLength];
    for (const AsamField& field : kAsamFields) {
        int value = fields.*field.field;
        for (size_t i = field.width; i-- > 0; value /= 10)
            digits[field.start + i] = static_cast<char>('0' + value % 10);
    }
    // The sum is made in size_t, so the largest int32_t length does not overflow. Filling first
    // leaves a NUL after the digits, since the copy takes at most length characters.
    std::fill_n(buffer, size_t{1} + length, '\0');
    std::copy_n(digits, std::min(length, kAsamDateLength), buffer);
}

void ToTimeKx::ParseAsamDate(std::string_view text)
{
    DateTime fields;
    for (const AsamField& field : kAsamFields)
        fields.*field.field = ReadField(text, field);
    SetDateTime(fields.year >= 0 ? fields : DateTime{});
}

} // namespace Kestrix
