#include "qkt/Fixed128Rounding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ov::qkt {
namespace {

constexpr Fixed128 kUnit{1, 0};
constexpr auto Fixed = DoubleToInt128;

TEST(Fixed128, ConvertsDoublesTowardZeroAndSaturates)
{
    EXPECT_EQ(Fixed(-1.25), (Fixed128{0xC000000000000000, -2}));
    EXPECT_EQ(Fixed(0x1.8p-64), kUnit);
    EXPECT_EQ(Fixed(-1e-30), Fixed128{});
    for (const double huge : {0x1p63, 1e300, HUGE_VAL, std::nan("")}) {
        EXPECT_EQ(Fixed(huge), Fixed128::Max());
        EXPECT_EQ(Fixed(-huge), Fixed128::Min());
    }
    EXPECT_EQ(Int128FromDoubles(-60084288000.0, 0.25), (Fixed128{0x4000000000000000, -60084288000}));
    EXPECT_EQ(Int128FromDoubles(1e300, 0.5), Fixed128::Max());

    EXPECT_EQ(Fixed128ToDouble(Fixed(-12345678901.375)), -12345678901.375);
    EXPECT_EQ(Fixed128ToDouble(Fixed128::Min()), -0x1p63);
    EXPECT_EQ(Int128FractionToDouble({0x8000000000000000, 5}), 0.5);
    EXPECT_EQ(Int128FractionToDouble({0xFFFFFFFFFFFFFFFF, 5}), 0.0);
}

TEST(Fixed128, OrdersAndShiftsAsOneSignedInteger)
{
    EXPECT_LT(Fixed(-0.5), Fixed(0.25));
    EXPECT_LT(Fixed(0.25), Fixed(0.75));
    EXPECT_EQ(Fixed128::FromWords(Fixed(-1.25).words()), Fixed(-1.25));
    EXPECT_EQ(ShiftInt128(Fixed(-3), 1, true), Fixed(-1.5));
    EXPECT_EQ(ShiftInt128(Fixed(-3), 127, false), kUnit);
    EXPECT_EQ(ShiftInt128(Fixed(-3), 200, true), NegateInt128(kUnit));
    EXPECT_EQ(ShiftInt128(kUnit, -64, true), Fixed(1));
    EXPECT_EQ(ShiftInt128(kUnit, INT32_MIN, true), Fixed128{});
    EXPECT_EQ(ShiftInt128Modulo(Fixed(4), 129), Fixed(2));
}

TEST(Fixed128, MultiplicationRoundsAndDivisionCuts)
{
    EXPECT_EQ(Fixed128Multiply(Fixed(1.5), Fixed(-2)), Fixed(-3));
    EXPECT_EQ(Fixed128Multiply(kUnit, Fixed(-0.5)), NegateInt128(kUnit));
    EXPECT_EQ(Fixed128Multiply(kUnit, Fixed(0.25)), Fixed128{});

    Fixed128 remainder;
    EXPECT_EQ(Fixed128Divide(Fixed(-7), Fixed(2), &remainder), Fixed(-3.5));
    EXPECT_TRUE(remainder.IsZero());
    EXPECT_EQ(Fixed128Divide(Fixed(-1), Fixed(-3), &remainder), (Fixed128{0x5555555555555555, 0}));
    EXPECT_EQ(remainder, NegateInt128(kUnit));
    EXPECT_EQ(Fixed128Divide(Fixed(0x1p62), Fixed128::Min()), Fixed(-0.5));
    EXPECT_EQ(Fixed128Divide(Fixed(1), {}), Fixed128::Max());
    EXPECT_EQ(Fixed128Divide(Fixed(-1), {}), Fixed128::Min());
    EXPECT_EQ(Fixed128Divide({}, {}), Fixed128{});
}

TEST(Fixed128, RoundsByMode)
{
    const struct {
        RoundingMode mode;
        double value, rounded;
        FixedStatus status = FixedStatus::Ok;
    } cases[] = {
        {RoundingMode::NearestEven, 2.5, 2},
        {RoundingMode::NearestEven, -3.5, -4},
        {RoundingMode::NearestEven, -0.25, 0},
        {RoundingMode::TowardZero, -2.7, -2},
        {RoundingMode::Up, 2.2, 3},
        {RoundingMode::Up, -2.7, -2},
        {RoundingMode::Down, -2.2, -3},
        {RoundingMode::Up, 10.1, 11, FixedStatus::OutOfRange},
        {RoundingMode{}, 20.7, 20, FixedStatus::UnknownUnitOrMode},
    };
    for (const auto& c : cases) {
        Fixed128 value = Fixed(c.value);
        FixedStatus status = FixedStatus::Ok;
        Fixed128Round(c.mode, Fixed(10), Fixed(-10), value, status);
        EXPECT_EQ(value, Fixed(c.rounded)) << c.value;
        EXPECT_EQ(status, c.status) << c.value;
    }

    FixedStatus status = FixedStatus::Ok;
    ToTimeUnitCount(Fixed128::Max(), TimeUnitCode::Second, RoundingMode::Up, &status);
    EXPECT_EQ(status, FixedStatus::OutOfRange);
}

TEST(Fixed128, SnapsToAnIntegerOnlyFromJustBeforeIt)
{
    EXPECT_EQ(Fixed128RoundToInt64(Fixed(3) - kUnit), 3);
    EXPECT_EQ(Fixed128RoundToInt64(Fixed(-3) + kUnit), -3);
    EXPECT_EQ(Fixed128RoundToInt64(Fixed(2.9)), 2);
    EXPECT_EQ(Fixed128RoundToInt64(NegateInt128(kUnit)), 0);
    EXPECT_EQ(Fixed128RoundToInt64(Fixed128::Max()), INT64_MAX);
}

TEST(Fixed128, ScalesByTimeUnits)
{
    EXPECT_EQ(ToTimeUnitCount(Fixed(1.5), TimeUnitCode::Millisecond, RoundingMode::TowardZero), 1500);
    EXPECT_EQ(ToTimeUnitCount(Fixed(150), TimeUnitCode::Minute, RoundingMode::TowardZero), 2);
    EXPECT_EQ(RemainderBelowTimeUnit(Fixed(-150), TimeUnitCode::Minute), Fixed(-30));
    EXPECT_EQ(RemainderBelowTimeUnit(Fixed(-1.25), TimeUnitCode::Second), Fixed(0.75));

    const auto statusOf = [](double seconds, TimeUnitCode unit) {
        FixedStatus status = FixedStatus::Ok;
        ToTimeUnitCount(Fixed(seconds), unit, RoundingMode::TowardZero, &status);
        return status;
    };
    EXPECT_EQ(statusOf(-9, TimeUnitCode::Attosecond), FixedStatus::Ok);
    EXPECT_EQ(statusOf(10, TimeUnitCode::Attosecond), FixedStatus::OutOfRange);
    EXPECT_EQ(statusOf(20, TimeUnitCode::Attosecond), FixedStatus::OutOfRange) << "wraps to a positive number";
    EXPECT_EQ(statusOf(1, TimeUnitCode{}), FixedStatus::UnknownUnitOrMode);
}

} // namespace
} // namespace ov::qkt
