// Setting the fraction of a time has a short way for the fractions in [0, 1); it must give every bit that the sum of
// two doubles gives, which times stored before were made with.

#include "plugin/hosttypes/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace Kestrix {
namespace {

using ov::qkt::Fixed128;
using Limits = std::numeric_limits<double>;

// Compares the stored integer fields, so a case with a NaN fraction can be checked like the
// others. The last two arguments serve the failure message.
void expectSame(const ToTimeKx& time, const Fixed128& expected, int64_t seconds, double fraction)
{
    EXPECT_EQ(time.GetSecondsField(), expected.integer) << seconds << " " << fraction;
    EXPECT_EQ(time.GetFractionField(), expected.fraction) << seconds << " " << fraction;
}

TEST(TimeFraction, IsSetAsTheSumOfSecondsAndFractionSetsIt)
{
    // Beyond 2^53 not every integer is a double: 2^53 + 1 rounds down to 2^53 and 2^53 + 3 rounds
    // up to 2^53 + 4. The seconds next to it show whether that rounding is reproduced.
    constexpr int64_t kExact = int64_t{1} << 53;
    const int64_t edgeSeconds[] = {0,          1,         -1,           kExact,    -kExact,   kExact + 1,   -kExact - 1,
                                   kExact + 3, 1LL << 62, -(1LL << 62), INT64_MAX, INT64_MIN, 3'700'000'000};
    // The values sit on both sides of [0, 1): the last double below 1 is inside, 1.0 is the first
    // outside. 0x1p-70 is finer than a 64-bit fraction can hold.
    const double edgeFractions[] = {0.0,
                                    -0.0,
                                    0x1p-64,
                                    0x1p-70,
                                    0.25,
                                    0.5,
                                    std::nextafter(1.0, 0.0),
                                    1.0,
                                    1.5,
                                    -0.25,
                                    -1.0,
                                    Limits::min(),
                                    1e300,
                                    Limits::quiet_NaN(),
                                    Limits::infinity(),
                                    -Limits::infinity()};
    std::mt19937_64 random(1904);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto check = [](int64_t seconds, double fraction) {
        ToTimeKx time = ToTimeKx::FromSecondsAndFraction(seconds, 0.0);
        time.SetFractionOfSecond(fraction);
        // The expected sum takes the seconds as a double, so large seconds may change when the
        // fraction is set.
        expectSame(time, ov::qkt::Int128FromDoubles(static_cast<double>(seconds), fraction), seconds, fraction);
        // Building a time at once keeps the seconds exact and takes just the fractional part of
        // `fraction`; its whole part is not added.
        expectSame(ToTimeKx::FromSecondsAndFraction(seconds, fraction),
                   {ov::qkt::DoubleToInt128(fraction).fraction, seconds}, seconds, fraction);
    };
    for (const int64_t seconds : edgeSeconds) {
        for (const double fraction : edgeFractions)
            check(seconds, fraction);
    }
    // The random shift spreads the seconds over all bit lengths. Unshifted, about one in 2048
    // would lie below 2^53.
    for (int i = 0; i < 100'000; ++i)
        check(static_cast<int64_t>(random() >> (random() % 64)) * (i % 2 ? 1 : -1), unit(random));
}

} // namespace
} // namespace Kestrix
