#pragma once

#include "qkt/Fixed128.h"

/// Rounding fixed-point numbers to integers, and scaling them between seconds and other units of time.
///
/// A status argument is carried through a calculation and keeps its first error.
namespace ov::qkt {

/// Negative values are errors, positive ones warnings.
enum class FixedStatus : int32_t { Ok = 0, UnknownUnitOrMode = -50003, OutOfRange = -50175 };

enum class RoundingMode : uint32_t { NearestEven = 1, TowardZero = 2, Up = 3, Down = 4 };

enum class ScaleDirection : uint32_t { UnitsToSeconds = 1, SecondsToUnits = 2 };

enum class TimeUnitCode : uint32_t {
    Attosecond = 0x36CAD7B7,
    Femtosecond = 0x36CAD7BA,
    Picosecond = 0x36CAD7BD,
    Nanosecond = 0x36CAD7C0,
    HundredNanoseconds = 0x36CAD7C2,
    Microsecond = 0x36CAD7C3,
    Millisecond = 0x36CAD7C6,
    Second = 0x36CAD7C9,
    Minute = 0x36CAD7CB,
    Hour = 0x36CAD7CD,
    Day = 0x36CAD7CF,
};

/// The first error, or else the first warning.
constexpr FixedStatus CombineStatus(FixedStatus a, FixedStatus b)
{
    return a == FixedStatus::Ok || (a > FixedStatus::Ok && b < FixedStatus::Ok) ? b : a;
}

/// Rounds to an integer and reports one outside [min, max]. An unknown mode is reported and cuts toward zero.
void Fixed128Round(RoundingMode mode, Fixed128 max, Fixed128 min, Fixed128& value, FixedStatus& status);
/// Cuts toward zero.
int64_t Fixed128ToInt64(Fixed128 value);
/// Cuts toward zero, except that a value which a double cannot tell from the next integer gives that integer.
int64_t Fixed128RoundToInt64(Fixed128 value);

/// An unknown unit is reported and changes nothing; an overflow is reported and wraps.
void ScaleByTimeUnit(ScaleDirection direction, TimeUnitCode unit, Fixed128& value, FixedStatus& status);
int64_t ToTimeUnitCount(Fixed128 seconds, TimeUnitCode unit, RoundingMode mode, FixedStatus* status = nullptr);
/// The seconds left after the whole units, with the sign of the value. For `Second` it is the fraction half.
Fixed128 RemainderBelowTimeUnit(Fixed128 seconds, TimeUnitCode unit, FixedStatus* status = nullptr);

} // namespace ov::qkt
