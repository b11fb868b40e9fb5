/*
 * Converts between seconds since 1970 and local calendar fields through the C library. BreakDown
 * does the step from seconds to fields for the calendar, offset and text functions, so they share
 * its zone refresh and its year limit.
 */
#include "platform/Clock.h"

#include <climits>
#include <ctime>

namespace ov::platform {
namespace {

constexpr int kBaseYear = 1900;

std::optional<std::tm> BreakDown(int64_t time)
{
    // localtime_r need not notice that the host has changed the zone.
    tzset();
    std::tm fields = {};
    // tm_year counts from 1900, so a larger value would overflow when the base is added back.
    if (!localtime_r(&time, &fields) || fields.tm_year > INT_MAX - kBaseYear)
        return std::nullopt;
    return fields;
}

} // namespace

int64_t CurrentTime()
{
    return std::time(nullptr);
}

std::optional<LocalTime> ToLocalTime(int64_t time)
{
    const auto fields = BreakDown(time);
    if (!fields)
        return std::nullopt;
    // The library's year 126 and month 11 become 2026 and 12.
    return LocalTime{fields->tm_year + kBaseYear,
                     fields->tm_mon + 1,
                     fields->tm_mday,
                     fields->tm_hour,
                     fields->tm_min,
                     fields->tm_sec};
}

std::optional<int64_t> FromLocalTime(const LocalTime& local)
{
    // Below these limits the subtractions of 1900 and 1 would overflow.
    if (local.year < INT_MIN + kBaseYear || local.month == INT_MIN)
        return std::nullopt;
    std::tm fields = {};
    fields.tm_year = local.year - kBaseYear;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    // A negative value makes mktime work out itself whether daylight saving applies.
    fields.tm_isdst = -1;

    // The result -1 is also a valid time; only a success sets the weekday.
    fields.tm_wday = -1;
    const std::time_t time = std::mktime(&fields);
    return fields.tm_wday < 0 ? std::nullopt : std::optional(time);
}

int32_t UtcOffsetAt(int64_t time)
{
    const auto fields = BreakDown(time);
    return fields ? static_cast<int32_t>(fields->tm_gmtoff) : 0;
}

std::string LocalTimeText(int64_t time)
{
    // A four-digit year gives 24 characters, a line feed and the terminating zero.
    constexpr size_t kAsctimeSize = 26;
    char line[kAsctimeSize];
    const auto fields = BreakDown(time);
    if (!fields || !asctime_r(&*fields, line))
        return {};
    std::string text = line;
    text.pop_back();
    return text;
}

} // namespace ov::platform
