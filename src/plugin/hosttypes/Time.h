#pragma once

#include "plugin/hosttypes/Calendar.h"
#include "qkt/Fixed128.h"

#include <ctime>
#include <string_view>

namespace Kestrix {

/// A date in the field order that Windows hosts use.
struct SystemTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

/// Ticks of 100 nanoseconds since 1601-01-01 00:00.
struct FileTime {
    int64_t ticks;
};

/// A point in time: seconds since 1904-01-01 00:00 with a 64-bit binary fraction.
///
/// It has no time zone; only the conversions that say so apply the local one. Nothing throws, and fields out of range
/// are folded in as `DateToSeconds` does.
class ToTimeKx {
public:
    /// The calendar second of 1904-01-01 00:00.
    static constexpr int64_t kEpoch = 60'084'288'000;
    /// The digits of a full ASAM date: YYYYMMDDhhmmss and nine for the fraction.
    static constexpr int32_t kAsamDateLength = 23;

    /// The time that is not set. It breaks down as 0000-01-01 00:00:00.
    constexpr ToTimeKx() = default;
    constexpr explicit ToTimeKx(ov::qkt::Fixed128 secondsSince1904) : value_(secondsSince1904) {}
    ToTimeKx(double calendarSeconds, double fraction);
    explicit ToTimeKx(const DateTime& fields) { SetDateTime(fields); }
    explicit ToTimeKx(std::string_view asamDate) { ParseAsamDate(asamDate); }
    explicit ToTimeKx(const std::tm& fields) { SetTm(fields); }
    explicit ToTimeKx(const SystemTime& fields) { SetSystemTime(fields); }
    explicit ToTimeKx(FileTime time) { SetFileTime(time); }
    static constexpr ToTimeKx NotSet() { return {}; }
    static ToTimeKx FromCalendarSeconds(double seconds) { return {seconds, 0.0}; }
    static ToTimeKx FromSeconds(double secondsSince1904);
    static ToTimeKx FromSecondsAndFraction(int64_t secondsSince1904, double fraction);
    static ToTimeKx FromTime64(int64_t unixTime);

    int64_t GetSecondsField() const { return value_.integer; }
    uint64_t GetFractionField() const { return value_.fraction; }
    /// Since 1904, with the fraction.
    double GetSeconds() const;
    double GetCalendarSeconds() const;
    double GetCalendarWholeSeconds() const;
    /// In [0, 1).
    double GetFractionOfSecond() const;

    void SetSecondsField(int64_t secondsSince1904) { value_.integer = secondsSince1904; }
    /// The fraction counts modulo one, so -0.25 is 0.75.
    void SetSecondsAndFraction(int64_t secondsSince1904, double fraction);
    /// A fraction outside [0, 1) moves the seconds.
    void SetFractionOfSecond(double fraction);
    void SetCalendarSecondsKeepFraction(double calendarSeconds);

    DateTime GetDateTime() const;
    void SetDateTime(const DateTime& fields);
    /// With year and month both 0, the other fields are a span from 0000-01-01 00:00.
    void SetDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                     double fraction);

    /// Writes the first `length` digits, padded with NULs to `length + 1` characters. Years are held to 0 to 9999.
    void FormatAsamDate(int32_t length, char* buffer) const;
    /// Any prefix of a full date will do. A year outside 0 to 9999 gives 0000-01-01 00:00:00.
    void ParseAsamDate(std::string_view text);

    std::tm GetTm() const;
    void SetTm(const std::tm& fields);
    /// Reads the fields as local standard time.
    int64_t ToTime64() const;
    /// Takes the local time of day; a moment that has none changes nothing.
    void SetTime64(int64_t unixTime);

    SystemTime ToSystemTime() const;
    void SetSystemTime(const SystemTime& fields);

    int64_t ToFileTimeTicks() const;
    FileTime GetFileTime() const { return {ToFileTimeTicks()}; }
    /// Reads the time as local, at the offset from UTC that is in force now.
    FileTime ToUtcFileTime() const;
    void SetFileTime(FileTime time);

    /// Days since 1899-12-30, to the millisecond. A time on 0000-01-01 is a time of day without a date.
    double ToOleDate() const;
    /// A date outside the years 100 to 9999 leaves the time not set.
    void SetOleDate(double date);

    auto operator<=>(const ToTimeKx&) const = default;

private:
    ov::qkt::Fixed128 value_ = ov::qkt::Fixed128::Min();
};

static_assert(sizeof(ToTimeKx) == 16, "hosts and component files hold times in this layout");

} // namespace Kestrix
