#pragma once

#include "instances/UndefinedValues.h"
#include "qkt/RealCompare.h"

#include <cmath>
#include <utility>

/// How one number or time becomes another. Each conversion answers false, and leaves its destination as it is, for a
/// value that the destination cannot hold.
namespace Kestrix::element {

template <std::floating_point To>
inline constexpr To kNaN = std::same_as<To, float> ? static_cast<To>(GetFloatNaN()) : static_cast<To>(GetDoubleNaN());

/// The markers of bytes and shorts are too likely as real values, and the narrow source types have none.
template <class T>
bool IsUndefined(const T& value, const UndefinedValues& undefined)
{
    if constexpr (std::same_as<T, float>)
        return ov::qkt::IsNearlyEqualFloat(value, undefined.Of<T>());
    else if constexpr (std::same_as<T, double>)
        return ov::qkt::IsNearlyEqualDouble(value, undefined.Of<T>());
    else if constexpr (sizeof(T) < sizeof(int32_t) || std::same_as<T, uint32_t>)
        return false;
    else
        return value == undefined.Of<T>();
}

/// An unsigned 64-bit value counts as its bits, so a negative number comes back from such an attribute unchanged.
template <std::integral To, std::integral From>
bool Convert(To& to, From from)
{
    const auto value = static_cast<int64_t>(from);
    if (sizeof(To) < sizeof value && !std::in_range<To>(value))
        return false;
    to = static_cast<To>(value);
    return true;
}

/// The range is tested before the fraction is cut off, in the precision of the source.
template <std::integral To, std::floating_point From>
bool Convert(To& to, From from)
{
    using Highest = std::conditional_t<std::same_as<To, uint64_t>, int64_t, To>;
    if (from < static_cast<From>(std::numeric_limits<To>::min()) ||
        from > static_cast<From>(std::numeric_limits<Highest>::max()))
        return false;
    to = ConvertNumber<To>(from);
    return true;
}

template <std::floating_point To, std::integral From>
bool Convert(To& to, From from)
{
    to = static_cast<To>(from);
    return true;
}

/// Unlike a stored double, a text or a time beyond the float range is refused.
template <std::floating_point To, std::floating_point From>
bool Convert(To& to, From from)
{
    if (sizeof(To) < sizeof(From) && std::abs(from) > std::numeric_limits<To>::max())
        return false;
    to = static_cast<To>(from);
    return true;
}

template <class From>
bool Convert(ToTimeKx& to, From calendarSeconds)
{
    to = ToTimeKx::FromCalendarSeconds(static_cast<double>(calendarSeconds));
    return true;
}

template <class To>
bool Convert(To& to, const ToTimeKx& from)
{
    return Convert(to, from.GetCalendarSeconds());
}

inline bool Convert(ToTimeKx& to, const ToTimeKx& from)
{
    constexpr double kLimit = 1e15;
    static const ToTimeKx lowest = ToTimeKx::FromCalendarSeconds(-kLimit);
    static const ToTimeKx highest = ToTimeKx::FromCalendarSeconds(kLimit);
    if (from < lowest || from > highest)
        return false;
    to = from;
    return true;
}

/// Whether a real has no counterpart at all in `To`, as opposed to one out of range.
template <class To, class From>
bool HasNoCounterpart(const From& from)
{
    if constexpr (std::floating_point<From>)
        return std::same_as<To, ToTimeKx> ? !std::isfinite(from) : std::isnan(from);
    else
        return false;
}

/// `Convert` for a stored value, which may be undefined. Between the two real types no marker counts.
template <class To, class From>
bool ConvertStored(To& to, const From& from, const UndefinedValues& undefined)
{
    if constexpr (std::same_as<To, From> && std::is_arithmetic_v<To>)
        to = from;
    else if constexpr (std::floating_point<To> && std::floating_point<From>)
        to = std::isnan(from) ? kNaN<To> : ConvertNumber<To>(from);
    else if (IsUndefined(from, undefined) || HasNoCounterpart<To>(from))
        to = undefined.Of<To>();
    else
        return Convert(to, from);
    return true;
}

} // namespace Kestrix::element
