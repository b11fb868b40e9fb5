/*
 * Guards a range of years for time writers: the bounds become seconds once, each time is compared
 * against them, and a refused one is thrown with its position, to be worded later as the failure
 * of a save.
 */
#include "instances/UnwritableTime.h"

#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Entity.h"
#include "plugin/hosttypes/Calendar.h"
#include "qkt/Format.h"

namespace Kestrix {

// The upper bound is the first second of the year after `last`, so the test can exclude it and
// needs no length of the last year or month.
WritableYears::WritableYears(int32_t first, int32_t last)
    : first_(first), last_(last), start_(DateToSeconds(first, 1, 1, 0, 0, 0) - ToTimeKx::kEpoch),
      end_(DateToSeconds(last + 1, 1, 1, 0, 0, 0) - ToTimeKx::kEpoch)
{}

bool WritableYears::Holds(const ToTimeKx& time) const
{
    const int64_t seconds = time.GetSecondsField();
    return (seconds >= start_ && seconds < end_) || time == ToTimeKx::NotSet();
}

void WritableYears::Check(const ToTimeKx& time, int32_t position) const
{
    if (!Holds(time))
        throw UnwritableTime{position, ov::Format(u"the time %I64d s from 1904-01-01 lies beyond the years %d to %d",
                                                  time.GetSecondsField(), first_, last_)};
}

const WritableYears& AsamDateYears()
{
    // Built on the first call and shared by all later ones.
    static const WritableYears years(0, 9999);
    return years;
}

ToIntMsgKx UnwritableTimeFailure(ToIntMsgKx failure, const UnwritableTime& fault, const ToInstKx& instance,
                                 ov::WideView attribute, bool list)
{
    failure << "Cannot save the attribute '" << attribute << "' of " << instance.GetEntity().GetMappedName();
    // An instance without a name leaves out the quoted part; the id that follows still identifies
    // it.
    if (const std::optional<ov::StringBase> name = instance.Value<ov::StringBase>(names::kName))
        failure << " \"" << *name << "\"";
    failure << " (id " << instance.GetId() << "): ";
    if (list)
        failure << "value " << fault.position << ", ";
    return failure << fault.reason << ".";
}

} // namespace Kestrix
