// The forms that a time has in the C library and on Windows.

#include "plugin/hosttypes/DataType.h"
#include "plugin/hosttypes/Time.h"

#include "platform/Clock.h"

#include <cmath>

namespace Kestrix {
namespace {

constexpr int64_t kFileTimeEpoch = 50'522'659'200;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpoch = 62'167'132'800;
constexpr int kTmYearBase = 1900;

/// The OLE dates of the years 100 to 9999.
constexpr double kBeforeFirstOleDate = -657'435;
constexpr double kAfterLastOleDate = 2'958'466;

int64_t OleEpoch()
{
    return DateToSeconds(1899, 12, 30, 0, 0, 0);
}

double FractionOf(double value)
{
    return value - std::trunc(value);
}

/// To the nearest second. The time of day counts forward also on the days before the epoch.
int64_t OleDateToCalendarSeconds(double date)
{
    // The cast cuts toward zero, so -1.25 is day -1 plus a quarter day: 1899-12-29 06:00. A time
    // of day that rounds up to 86,400 seconds runs on into the next day.
    return OleEpoch() + static_cast<int64_t>(date) * kSecondsPerDay +
           std::llround(std::abs(FractionOf(date)) * kSecondsPerDay);
}

template <class... Fields>
DateTime MakeDateTime(Fields... fields)
{
    return {static_cast<int16_t>(fields)...};
}

} // namespace

std::tm ToTimeKx::GetTm() const
{
    const DateTime fields = GetDateTime();
    std::tm result{};
    result.tm_year = fields.year - kTmYearBase;
    result.tm_mon = fields.month - 1;
    result.tm_mday = fields.day;
    result.tm_hour = fields.hour;
    result.tm_min = fields.minute;
    result.tm_sec = fields.second;
    return result;
}

void ToTimeKx::SetTm(const std::tm& fields)
{
    // Widened first, so a tm_year near the top of int does not overflow in the addition.
    SetDateTime(MakeDateTime(int64_t{fields.tm_year} + kTmYearBase, int64_t{fields.tm_mon} + 1, fields.tm_mday,
                             fields.tm_hour, fields.tm_min, fields.tm_sec));
}

ToTimeKx ToTimeKx::FromTime64(int64_t unixTime)
{
    ToTimeKx time;
    // Without a local time for the moment, the result stays not set.
    time.SetTime64(unixTime);
    return time;
}

int64_t ToTimeKx::ToTime64() const
{
    const DateTime fields = GetDateTime();
    const auto offsetOnFirstOf = [&](int32_t month) {
        return ov::platform::UtcOffsetAt(DateToSeconds(fields.year, month, 1, 0, 0, 0) - kUnixEpoch);
    };
    // Summer time is ahead of standard time, in whichever half of the year it falls.
    const int32_t standardOffset = std::min(offsetOnFirstOf(1), offsetOnFirstOf(7));
    // With offsets of 3,600 in January and 7,200 in July the smaller one counts, so 12:00 becomes
    // 11:00 UTC in both months.
    return DateToSeconds(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second) -
           kUnixEpoch - standardOffset;
}

void ToTimeKx::SetTime64(int64_t unixTime)
{
    if (const auto local = ov::platform::ToLocalTime(unixTime))
        SetDateTime(MakeDateTime(local->year, local->month, local->day, local->hour, local->minute, local->second));
}

SystemTime ToTimeKx::ToSystemTime() const
{
    const DateTime fields = GetDateTime();
    const auto word = [](int16_t field) { return static_cast<uint16_t>(field); };
    // The weekday is always 0, and microseconds and nanoseconds are cut off.
    return {word(fields.year),   word(fields.month),      0, word(fields.day), word(fields.hour), word(fields.minute),
            word(fields.second), word(fields.millisecond)};
}

void ToTimeKx::SetSystemTime(const SystemTime& fields)
{
    SetDateTime(MakeDateTime(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second,
                             fields.milliseconds));
}

int64_t ToTimeKx::ToFileTimeTicks() const
{
    // Whole seconds and fraction are scaled apart: a date around 2020 is some 1.32e17 ticks, where
    // neighbouring doubles lie 16 apart, so a single product would blur the last digits.
    const auto whole = ConvertNumber<int64_t>((GetCalendarWholeSeconds() - kFileTimeEpoch) * kTicksPerSecond);
    const auto rest = static_cast<int64_t>(GetFractionOfSecond() * kTicksPerSecond + 0.5);
    // The fraction adds at most what is left up to the int64_t maximum.
    return whole + std::min(rest, std::numeric_limits<int64_t>::max() - std::max<int64_t>(whole, 0));
}

FileTime ToTimeKx::ToUtcFileTime() const
{
    // Unsigned arithmetic wraps where signed would overflow. A negative offset wraps too:
    // subtracting the product for -18,000 still adds 18,000 seconds of ticks.
    const auto offset = static_cast<uint64_t>(ov::platform::UtcOffsetAt(ov::platform::CurrentTime()));
    return {static_cast<int64_t>(static_cast<uint64_t>(ToFileTimeTicks()) - offset * kTicksPerSecond)};
}

void ToTimeKx::SetFileTime(FileTime time)
{
    // Ticks before 1601 leave a remainder of their own sign: -1 gives a whole of 0 and a fraction
    // of -1e-7, which the constructor adds.
    const int64_t whole = time.ticks / kTicksPerSecond;
    *this = ToTimeKx(static_cast<double>(whole + kFileTimeEpoch),
                     static_cast<double>(time.ticks % kTicksPerSecond) / kTicksPerSecond);
}

double ToTimeKx::ToOleDate() const
{
    const DateTime fields = GetDateTime();
    const double time =
        ((fields.hour * 60 + fields.minute) * 60 + fields.second + fields.millisecond / 1000.0) / kSecondsPerDay;
    const int64_t midnight = DateToSeconds(fields.year, fields.month, fields.day, 0, 0, 0);
    if (midnight == 0)
        return time;
    // OLE dates give year 0 the leap day that our calendar denies it.
    const int64_t leapDay = fields.year == 0 && fields.month <= 2 ? 1 : 0;
    // Both terms are midnights, so the division leaves no remainder.
    const int64_t day = (midnight - OleEpoch()) / kSecondsPerDay - leapDay;
    // Before the epoch the time of day is subtracted: 06:00 on 1899-12-29 is -1.25.
    return day < 0 ? static_cast<double>(day) - time : static_cast<double>(day) + time;
}

void ToTimeKx::SetOleDate(double date)
{
    // Below one day the sign carries no meaning: 0.25 and -0.25 are both 06:00 on 0000-01-01.
    if (std::abs(date) < 1) {
        *this = FromCalendarSeconds(std::abs(date) * kSecondsPerDay);
        return;
    }
    // Written as a negation so that NaN, which fails both comparisons, also ends as not set.
    if (!(date > kBeforeFirstOleDate && date < kAfterLastOleDate)) {
        *this = NotSet();
        return;
    }
    const double seconds = FractionOf(FractionOf(FractionOf(date) * 24) * 60) * 60;
    const auto milliseconds = static_cast<int32_t>(FractionOf(seconds) * 1000 + 0.5);
    const bool whole = milliseconds <= 0 || milliseconds >= 1000;
    // Rounding must not push the second up when milliseconds are kept apart: 10.7 s less half a
    // second is 10.2 and rounds to 10, with 700 ms beside it. When the milliseconds round to 0 or
    // 1000 the date is rounded as it is, so 10.9996 s becomes 11.
    const double toRound = whole ? date : date - 0.5 / kSecondsPerDay;
    SetSecondsAndFraction(OleDateToCalendarSeconds(toRound) - kEpoch,
                          whole ? 0.0 : SubsecondsToFraction(milliseconds, 0, 0));
}

} // namespace Kestrix
