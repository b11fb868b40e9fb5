/*
 * Splits a time into calendar fields, first moving it to the next second where its fraction would
 * round up to that as a double.
 */
#include "util/conv/TimeFields.h"

#include "plugin/hosttypes/Time.h"

#include <limits>

namespace ov::util::conv {

Kestrix::ToTimeKx shownTime(const Kestrix::ToTimeKx& time)
{
    constexpr uint64_t kHalfSecond = uint64_t{1} << 63;
    const int64_t seconds = time.GetSecondsField();
    // A fraction of at least half that still reads as 0.0 was rounded up to a whole second. The
    // largest second stays, since adding 1 would overflow.
    if (time.GetFractionField() < kHalfSecond || time.GetFractionOfSecond() != 0.0 ||
        seconds == std::numeric_limits<int64_t>::max())
        return time;
    return Kestrix::ToTimeKx(ov::qkt::Fixed128::FromInteger(seconds + 1));
}

TimeFields fieldsOf(const Kestrix::ToTimeKx& given)
{
    const Kestrix::ToTimeKx time = shownTime(given);
    const Kestrix::DateTime date = time.GetDateTime();
    const auto field = [](int16_t value) { return static_cast<uint32_t>(value); };
    return {date.year,          field(date.month),  field(date.day),           field(date.hour),
            field(date.minute), field(date.second), time.GetFractionOfSecond()};
}

} // namespace ov::util::conv
