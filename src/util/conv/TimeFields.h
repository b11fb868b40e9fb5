#pragma once

#include <cstdint>

namespace Kestrix {
class ToTimeKx;
}

namespace ov::util::conv {

struct TimeFields {
    int32_t year = 0;
    uint32_t month = 0;
    uint32_t day = 0;
    uint32_t hour = 0;
    uint32_t minute = 0;
    uint32_t second = 0;
    /// Of a second, in [0, 1).
    double fraction = 0.0;

    bool operator==(const TimeFields&) const = default;
};

/// The time that its fields show. A fraction within a double's precision of the next second reads as 0, so such a time
/// is that next second; any other comes back as it is.
Kestrix::ToTimeKx shownTime(const Kestrix::ToTimeKx& time);

/// The fields of `shownTime`.
TimeFields fieldsOf(const Kestrix::ToTimeKx& time);

} // namespace ov::util::conv
