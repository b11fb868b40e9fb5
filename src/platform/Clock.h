#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// The system clock and the local time zone. A bare time is in seconds since 1970-01-01 00:00 UTC.
namespace ov::platform {

struct LocalTime {
    int32_t year = 1970;
    int32_t month = 1; ///< 1 to 12
    int32_t day = 1;   ///< 1 to 31
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;

    bool operator==(const LocalTime&) const = default;
};

int64_t CurrentTime();

/// Empty when the year does not fit.
std::optional<LocalTime> ToLocalTime(int64_t time);
/// Fields out of range carry over; the zone's rules decide on daylight saving. Empty when the result does not fit.
std::optional<int64_t> FromLocalTime(const LocalTime& local);

/// How many seconds local time is ahead of UTC at that time.
int32_t UtcOffsetAt(int64_t time);

/// The local time in English, as "Sat Dec  5 14:46:20 2026", without a line end. Empty when the year does not fit.
std::string LocalTimeText(int64_t time);

} // namespace ov::platform
