#pragma once

#include <cstdint>

/// The calendar of all time values: Gregorian for every year, negative ones too, except that year 0 has no leap day.
/// "Calendar seconds" count from 0000-01-01 00:00.
namespace Kestrix {

inline constexpr int64_t kSecondsPerDay = 86'400;

/// A broken-down date and time of day.
struct DateTime {
    int16_t year = 0;
    int16_t month = 1;
    int16_t day = 1;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t second = 0;
    int16_t millisecond = 0;
    int16_t microsecond = 0;
    int16_t nanosecond = 0;

    bool operator==(const DateTime&) const = default;
};

struct Subseconds {
    int16_t millisecond;
    int16_t microsecond;
    int16_t nanosecond;
};

constexpr int64_t DaysHoursMinutesSecondsToSeconds(int64_t days, int64_t hours, int64_t minutes, int64_t seconds)
{
    return ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
}

/// Days from 0000-01-01 on. A month outside 1 to 12 is January and day 0 is day 1.
int64_t DateToDays(int32_t year, int32_t month, int32_t day);
/// A month outside 1 to 12 is January and day 0 is day 1; any other excess runs on into the next larger field.
int64_t DateToSeconds(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
/// The year is cut to its 16 bits. A year beyond 32 bits gives 0000-01-01 00:00:00.
DateTime SecondsToDate(int64_t calendarSeconds);

constexpr double SubsecondsToFraction(int32_t millisecond, int32_t microsecond, int32_t nanosecond)
{
    return ((nanosecond * 0.001 + microsecond) * 0.001 + millisecond) * 0.001;
}

/// Rounds a fraction in [0, 1) to nanoseconds, but never up to a whole second.
Subseconds FractionToSubseconds(double fraction);

} // namespace Kestrix
