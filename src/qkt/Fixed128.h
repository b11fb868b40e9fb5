#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <limits>

namespace ov::qkt {

/// A signed fixed-point number of 64 integer and 64 fraction bits: `integer + fraction * 2^-64`.
///
/// The halves are one two's-complement integer, so the fraction is never negative: -1.25 is -2 + 0.75. Arithmetic
/// wraps silently unless it says otherwise, and nothing throws.
struct Fixed128 {
    using Bits = unsigned __int128;

    uint64_t fraction = 0;
    int64_t integer = 0;

    static constexpr Fixed128 Min() { return {0, std::numeric_limits<int64_t>::min()}; }
    static constexpr Fixed128 Max() { return ~Min(); }
    static constexpr Fixed128 FromInteger(int64_t value) { return {0, value}; }
    static constexpr Fixed128 FromBits(Bits bits)
    {
        return {static_cast<uint64_t>(bits), static_cast<int64_t>(bits >> 64)};
    }
    /// The most significant word comes first, here and in `words`.
    static constexpr Fixed128 FromWords(const std::array<uint32_t, 4>& words)
    {
        return FromBits(Bits{words[0]} << 96 | Bits{words[1]} << 64 | Bits{words[2]} << 32 | words[3]);
    }

    /// The value in units of 2^-64. Compare these for the unsigned order.
    constexpr Bits bits() const { return Bits{static_cast<uint64_t>(integer)} << 64 | fraction; }
    constexpr std::array<uint32_t, 4> words() const
    {
        const auto word = [this](int shift) { return static_cast<uint32_t>(bits() >> shift); };
        return {word(96), word(64), word(32), word(0)};
    }
    constexpr bool IsZero() const { return bits() == 0; }
    constexpr bool IsNegative() const { return integer < 0; }
    constexpr bool IsOdd() const { return (integer & 1) != 0; }

    constexpr Fixed128 operator~() const { return FromBits(~bits()); }
    constexpr Fixed128 operator&(Fixed128 other) const { return FromBits(bits() & other.bits()); }
    constexpr Fixed128 operator+(Fixed128 other) const { return FromBits(bits() + other.bits()); }
    constexpr Fixed128 operator-(Fixed128 other) const { return FromBits(bits() - other.bits()); }
    constexpr Fixed128& operator+=(Fixed128 other) { return *this = *this + other; }
    constexpr Fixed128& operator-=(Fixed128 other) { return *this = *this - other; }
    /// Steps to the next representable value, 2^-64 higher.
    constexpr Fixed128& operator++() { return *this = FromBits(bits() + 1); }

    bool operator==(const Fixed128&) const = default;
    constexpr std::strong_ordering operator<=>(const Fixed128& other) const
    {
        return integer != other.integer ? integer <=> other.integer : fraction <=> other.fraction;
    }
};

constexpr Fixed128 NegateInt128(Fixed128 value)
{
    return Fixed128{} - value;
}

/// Whether the ranges [a, b] and [c, d] meet.
constexpr bool Overlaps(Fixed128 a, Fixed128 b, Fixed128 c, Fixed128 d)
{
    return a <= d && b >= c;
}

/// Whether [a, b] lies inside [c, d].
constexpr bool Within(Fixed128 a, Fixed128 b, Fixed128 c, Fixed128 d)
{
    return a >= c && b <= d;
}

/// Shifts right by a positive count, with the sign if `isSigned`, and left by a negative one. Any count is allowed.
Fixed128 ShiftInt128(Fixed128 value, int32_t count, bool isSigned);
/// Shifts right with the sign, by the count modulo 128.
Fixed128 ShiftInt128Modulo(Fixed128 value, uint32_t count);

/// Cuts toward zero. What is out of range, NaN included, gives the end of the range on the side of its sign.
Fixed128 DoubleToInt128(double value);
/// The sum of two doubles, without the rounding that adding them as doubles would cost. Saturates.
Fixed128 Int128FromDoubles(double a, double b);
double Fixed128ToDouble(Fixed128 value);
/// The fraction half alone, which may round up to 1.0.
double FractionToDoubleRaw(Fixed128 value);
/// The fraction half alone, in [0, 1): one that cannot be told from 1.0 reads as 0.0.
double Int128FractionToDouble(Fixed128 value);

/// Rounds to nearest, ties away from zero.
Fixed128 Fixed128Multiply(Fixed128 a, Fixed128 b);
Fixed128 Fixed128MultiplyUnsigned(Fixed128 a, Fixed128 b);
/// Whether the true product lies outside the range.
bool Fixed128MultiplyOverflows(Fixed128 a, Fixed128 b);

/// Cuts toward zero; the remainder has the sign of the dividend. Dividing anything but zero by zero saturates.
Fixed128 Fixed128Divide(Fixed128 dividend, Fixed128 divisor, Fixed128* remainder = nullptr);
Fixed128 Fixed128DivideUnsigned(Fixed128 dividend, Fixed128 divisor, Fixed128* remainder = nullptr);

} // namespace ov::qkt
