/*
 * Converts between calendar dates and counts of days or seconds from the start of year 0. Both
 * directions rest on DaysBeforeYear and DaysBeforeMonth, so a change to the leap rule must reach
 * both functions to keep them inverse.
 */
#include "plugin/hosttypes/Calendar.h"

#include <algorithm>

namespace Kestrix {
namespace {

constexpr int32_t kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int64_t kDaysPer400Years = 146'097;

bool IsLeapYear(int64_t year)
{
    return year != 0 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Counts leap days from year 0: year 5 gives 1825 + 1 = 1826. Division cuts toward zero, so
// negative years count themselves: year -4 gives -1460 - 1 = -1461.
int64_t DaysBeforeYear(int64_t year)
{
    const int64_t passed = year >= 0 ? year - 1 : year;
    return 365 * year + passed / 4 - passed / 100 + passed / 400;
}

// The month must be 1 to 12, as it indexes the table.
int32_t DaysBeforeMonth(int64_t year, int32_t month)
{
    return kDaysBeforeMonth[month - 1] + (month > 2 && IsLeapYear(year) ? 1 : 0);
}

int64_t YearOfDay(int64_t day)
{
    // The mean length of a year is at most one year off.
    const int64_t estimate = day * 400 / kDaysPer400Years - (day < 0 ? 1 : 0);
    // Day 365 gives estimate 0, but year 1 starts on day 365, so the last line corrects it to 1.
    if (day < DaysBeforeYear(estimate))
        return estimate - 1;
    return day < DaysBeforeYear(estimate + 1) ? estimate : estimate + 1;
}

} // namespace

int64_t DateToDays(int32_t year, int32_t month, int32_t day)
{
    return DaysBeforeYear(year) + DaysBeforeMonth(year, month >= 1 && month <= 12 ? month : 1) +
           (day == 0 ? 0 : int64_t{day} - 1);
}

int64_t DateToSeconds(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    return DaysHoursMinutesSecondsToSeconds(DateToDays(year, month, day), hour, minute, second);
}

DateTime SecondsToDate(int64_t calendarSeconds)
{
    const int64_t rest = calendarSeconds % kSecondsPerDay;
    // Rounds down where the division cuts toward zero. Second -1 becomes day -1 with second 86399,
    // which is 23:59:59 on December 31 of year -1.
    const int64_t day = calendarSeconds / kSecondsPerDay - (rest < 0 ? 1 : 0);
    const int64_t second = rest < 0 ? rest + kSecondsPerDay : rest;
    const int64_t year = YearOfDay(day);
    if (year != static_cast<int32_t>(year))
        return {};

    const int64_t dayOfYear = day - DaysBeforeYear(year);
    int16_t month = 12;
    // Ends at January at the latest, because no days lie before it.
    while (DaysBeforeMonth(year, month) > dayOfYear)
        --month;
    return {.year = static_cast<int16_t>(year),
            .month = month,
            .day = static_cast<int16_t>(dayOfYear - DaysBeforeMonth(year, month) + 1),
            .hour = static_cast<int16_t>(second / 3600),
            .minute = static_cast<int16_t>(second / 60 % 60),
            .second = static_cast<int16_t>(second % 60)};
}

Subseconds FractionToSubseconds(double fraction)
{
    const auto milli = static_cast<int32_t>(fraction * 1000);
    const double rest = (fraction * 1000 - milli) * 1000;
    const auto micro = static_cast<int32_t>(rest);
    const auto nano = static_cast<int32_t>((rest - micro) * 1000 + 0.5);
    // Nanoseconds can round up to 1000, and adding everything up first carries them over. For
    // 0.9999999999 the sum is 1,000,000,000, which the limit holds at 999,999,999.
    const int32_t total = std::min((milli * 1000 + micro) * 1000 + nano, 999'999'999);
    return {static_cast<int16_t>(total / 1'000'000), static_cast<int16_t>(total / 1000 % 1000),
            static_cast<int16_t>(total % 1000)};
}

} // namespace Kestrix
