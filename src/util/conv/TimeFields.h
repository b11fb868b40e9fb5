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

TimeFields fieldsOf(const Kestrix::ToTimeKx& time);

} // namespace ov::util::conv
