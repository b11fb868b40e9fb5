#pragma once

#include <bit>
#include <cstdint>

/// Classifying reals, and comparing them with a tolerance.
namespace ov::qkt {

enum class FpClass : int32_t {
    SignallingNaN = 1,
    QuietNaN = 2,
    NegativeInfinity = 4,
    NegativeNormal = 8,
    NegativeDenormal = 16,
    NegativeZero = 32,
    PositiveZero = 64,
    PositiveDenormal = 128,
    PositiveNormal = 256,
    PositiveInfinity = 512,
};

constexpr FpClass fpClass(double value)
{
    constexpr uint64_t kSign = uint64_t{1} << 63;
    constexpr uint64_t kSmallestNormal = uint64_t{1} << 52;
    constexpr uint64_t kInfinity = uint64_t{0x7FF} << 52;
    constexpr uint64_t kQuiet = uint64_t{1} << 51;

    const auto bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits & kSign) != 0;
    const uint64_t magnitude = bits & ~kSign;
    if (magnitude > kInfinity)
        return (magnitude & kQuiet) != 0 ? FpClass::QuietNaN : FpClass::SignallingNaN;
    if (magnitude == kInfinity)
        return negative ? FpClass::NegativeInfinity : FpClass::PositiveInfinity;
    if (magnitude >= kSmallestNormal)
        return negative ? FpClass::NegativeNormal : FpClass::PositiveNormal;
    if (magnitude != 0)
        return negative ? FpClass::NegativeDenormal : FpClass::PositiveDenormal;
    return negative ? FpClass::NegativeZero : FpClass::PositiveZero;
}

/// At or below these magnitudes, all values of one class are nearly equal.
inline constexpr double kFloatNearZero = 1e-38;
inline constexpr double kDoubleNearZero = 1e-300;

/// True for values of one class that lie within an epsilon of the larger. So NaN equals NaN, but 0.0 is not -0.0.
/// Floats are classified as doubles.
bool IsNearlyEqualFloat(float a, float b);
bool IsNearlyEqualDouble(double a, double b);

/// |a - b| <= tolerance.
bool WithinTolerance(double a, double b, double tolerance);
/// As `WithinTolerance`, with an epsilon of the larger value on top.
bool IsNearlyEqual(double a, double b, double tolerance);
/// Below 1 by more than an epsilon.
bool IsClearlyBelowOne(double value);

} // namespace ov::qkt
