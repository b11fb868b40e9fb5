#include "qkt/Fixed128Rounding.h"

#include "qkt/RealCompare.h"

#include <algorithm>

namespace ov::qkt {
namespace {

struct TimeUnit {
    TimeUnitCode code;
    /// Units in a second for those below it, seconds in a unit for the others.
    int64_t factor;
};

constexpr TimeUnit kTimeUnits[] = {
    {TimeUnitCode::Attosecond, 1'000'000'000'000'000'000},
    {TimeUnitCode::Femtosecond, 1'000'000'000'000'000},
    {TimeUnitCode::Picosecond, 1'000'000'000'000},
    {TimeUnitCode::Nanosecond, 1'000'000'000},
    {TimeUnitCode::HundredNanoseconds, 10'000'000},
    {TimeUnitCode::Microsecond, 1'000'000},
    {TimeUnitCode::Millisecond, 1'000},
    {TimeUnitCode::Second, 1},
    {TimeUnitCode::Minute, 60},
    {TimeUnitCode::Hour, 3'600},
    {TimeUnitCode::Day, 86'400},
};

void Report(FixedStatus& status, FixedStatus error)
{
    status = CombineStatus(status, error);
}

/// What cutting toward zero removes.
uint64_t FractionOfMagnitude(Fixed128 value)
{
    return value.IsNegative() ? NegateInt128(value).fraction : value.fraction;
}

/// The next integer away from zero that `value` lies before. It wraps at the top of the range.
Fixed128 AwayFromZero(Fixed128 value)
{
    return Fixed128::FromInteger(Fixed128ToInt64(value)) + Fixed128::FromInteger(value.IsNegative() ? -1 : 1);
}

bool RoundsAwayFromZero(RoundingMode mode, Fixed128 value, FixedStatus& status)
{
    constexpr uint64_t kHalf = uint64_t{1} << 63;
    const uint64_t rest = FractionOfMagnitude(value);
    switch (mode) {
    case RoundingMode::NearestEven:
        return rest > kHalf || (rest == kHalf && Fixed128ToInt64(value) % 2 != 0);
    case RoundingMode::TowardZero:
        return false;
    case RoundingMode::Up:
        return rest != 0 && !value.IsNegative();
    case RoundingMode::Down:
        return rest != 0 && value.IsNegative();
    }
    Report(status, FixedStatus::UnknownUnitOrMode);
    return false;
}

} // namespace

void Fixed128Round(RoundingMode mode, Fixed128 max, Fixed128 min, Fixed128& value, FixedStatus& status)
{
    const bool wasNegative = value.IsNegative();
    value =
        RoundsAwayFromZero(mode, value, status) ? AwayFromZero(value) : Fixed128::FromInteger(Fixed128ToInt64(value));
    const bool wrapped = value.IsNegative() && !wasNegative;
    if (wrapped || value < min || value > max)
        Report(status, FixedStatus::OutOfRange);
}

int64_t Fixed128ToInt64(Fixed128 value)
{
    return value.IsNegative() && value.fraction != 0 ? value.integer + 1 : value.integer;
}

int64_t Fixed128RoundToInt64(Fixed128 value)
{
    const bool almostNext = !IsClearlyBelowOne(FractionToDoubleRaw({FractionOfMagnitude(value), 0}));
    return almostNext && value.integer != Fixed128::Max().integer ? AwayFromZero(value).integer
                                                                  : Fixed128ToInt64(value);
}

void ScaleByTimeUnit(ScaleDirection direction, TimeUnitCode unit, Fixed128& value, FixedStatus& status)
{
    const TimeUnit* found = std::ranges::find(kTimeUnits, unit, &TimeUnit::code);
    if (found == std::end(kTimeUnits)) {
        Report(status, FixedStatus::UnknownUnitOrMode);
        return;
    }
    const Fixed128 factor = Fixed128::FromInteger(found->factor);
    const bool multiplies = (unit < TimeUnitCode::Second) == (direction == ScaleDirection::SecondsToUnits);
    if (multiplies && Fixed128MultiplyOverflows(value, factor))
        Report(status, FixedStatus::OutOfRange);
    value = multiplies ? Fixed128Multiply(value, factor) : Fixed128Divide(value, factor);
}

int64_t ToTimeUnitCount(Fixed128 seconds, TimeUnitCode unit, RoundingMode mode, FixedStatus* status)
{
    FixedStatus dropped = FixedStatus::Ok;
    FixedStatus& result = status ? *status : dropped;
    Fixed128 count = seconds;
    ScaleByTimeUnit(ScaleDirection::SecondsToUnits, unit, count, result);
    Fixed128Round(mode, Fixed128::FromInteger(Fixed128::Max().integer), Fixed128::Min(), count, result);
    return count.integer;
}

Fixed128 RemainderBelowTimeUnit(Fixed128 seconds, TimeUnitCode unit, FixedStatus* status)
{
    if (unit == TimeUnitCode::Second)
        return {seconds.fraction, 0};
    FixedStatus dropped = FixedStatus::Ok;
    Fixed128 whole = Fixed128::FromInteger(ToTimeUnitCount(seconds, unit, RoundingMode::TowardZero, status));
    ScaleByTimeUnit(ScaleDirection::UnitsToSeconds, unit, whole, status ? *status : dropped);
    return seconds - whole;
}

} // namespace ov::qkt
