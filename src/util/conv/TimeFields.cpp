#include "util/conv/TimeFields.h"

#include "plugin/hosttypes/Time.h"

namespace ov::util::conv {

TimeFields fieldsOf(const Kestrix::ToTimeKx& time)
{
    const Kestrix::DateTime date = time.GetDateTime();
    const auto field = [](int16_t value) { return static_cast<uint32_t>(value); };
    return {date.year,          field(date.month),  field(date.day),           field(date.hour),
            field(date.minute), field(date.second), time.GetFractionOfSecond()};
}

} // namespace ov::util::conv
