#pragma once

#include "plugin/hosttypes/Status.h"
#include "plugin/hosttypes/Time.h"

namespace Kestrix {

class ToInstKx;

/// What a writer throws for a time that its file would give back as another. The writer of the value knows what is
/// wrong with it, and the caller whose value it is turns that into the failure of the save with
/// `UnwritableTimeFailure`.
struct UnwritableTime {
    /// Of the value in its sequence, from 1.
    int32_t position;
    ov::StringBase reason;
};

/// The years whose times a format writes as texts that read back as themselves.
class WritableYears {
public:
    WritableYears(int32_t first, int32_t last);

    /// Whether the time lies in those years. A time that is not set does: lists hold it where they have no value, and
    /// it is written as what it breaks down as.
    bool Holds(const ToTimeKx& time) const;
    /// Whether the time lies in those years before their last second, so that a fraction shown as the next second
    /// cannot take it out of them. Cheaper than `Holds` of the time as shown.
    bool HoldsWithRoom(const ToTimeKx& time) const
    {
        const int64_t seconds = time.GetSecondsField();
        return seconds >= start_ && seconds < end_ - 1;
    }
    /// Throws `UnwritableTime` for a time that `Holds` refuses.
    void Check(const ToTimeKx& time, int32_t position) const;
    int32_t First() const { return first_; }
    int32_t Last() const { return last_; }

private:
    int32_t first_;
    int32_t last_;
    /// Seconds since 1904 of the first moment of `first_`, and of the first moment after `last_`.
    int64_t start_;
    int64_t end_;
};

/// The years of the 23-digit date texts of ATF classic and ISO 10303-21, whose year has four digits and no sign.
const WritableYears& AsamDateYears();

/// The failure with "Cannot save the attribute 'Begin' of Measurement "Run 1" (id 2): " appended, then for a value of
/// a list "value 3, ", then the reason and a full stop.
ToIntMsgKx UnwritableTimeFailure(ToIntMsgKx failure, const UnwritableTime& fault, const ToInstKx& instance,
                                 ov::WideView attribute, bool list);

} // namespace Kestrix
