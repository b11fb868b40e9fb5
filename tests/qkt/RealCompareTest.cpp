/*
 * Checks that fpClass gives each kind of double its own bit, and that near equality needs both
 * values to be of one kind and very close together.
 */
#include "qkt/RealCompare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ov::qkt {
namespace {

using Limits = std::numeric_limits<double>;

TEST(RealCompare, TellsTheTenClassesApart)
{
    // The order matters: the expected value starts at 1 and doubles with each entry, ending at 512
    // for positive infinity. The negated quiet NaN shows that the sign of a NaN does not change
    // its class.
    const double inOrder[] = {Limits::signaling_NaN(),
                              -Limits::quiet_NaN(),
                              -Limits::infinity(),
                              -Limits::min(),
                              -Limits::denorm_min(),
                              -0.0,
                              0.0,
                              std::nextafter(Limits::min(), 0.0),
                              Limits::max(),
                              Limits::infinity()};
    int32_t expected = 1;
    for (const double value : inOrder) {
        EXPECT_EQ(static_cast<int32_t>(fpClass(value)), expected) << value;
        expected *= 2;
    }
}

TEST(RealCompare, NearlyEqualMeansOneClassAndOneEpsilon)
{
    // The neighbour of 1.0 is about 2.2e-16 away and passes, while 1e-15 is too far. Near zero the
    // distance is absolute: 5e-301 equals 1e-301 although it is five times as large. 1e-310 is
    // subnormal and so falls into another class.
    const struct {
        double a, b;
        bool equal;
    } cases[] = {
        {1.0, std::nextafter(1.0, 2.0), true},
        {1.0, 1.000000000000001, false},
        {0.0, -0.0, false},
        {Limits::quiet_NaN(), Limits::quiet_NaN(), true},
        {Limits::quiet_NaN(), Limits::signaling_NaN(), false},
        {Limits::infinity(), Limits::infinity(), true},
        {Limits::infinity(), Limits::max(), false},
        {1e-301, 5e-301, true},
        {1e-301, -1e-301, false},
        {1e-301, 1e-310, false},
    };
    // Both argument orders are tried, because the relation must be symmetric.
    for (const auto& c : cases) {
        EXPECT_EQ(IsNearlyEqualDouble(c.a, c.b), c.equal) << c.a << ' ' << c.b;
        EXPECT_EQ(IsNearlyEqualDouble(c.b, c.a), c.equal) << c.b << ' ' << c.a;
    }
    EXPECT_TRUE(IsNearlyEqualFloat(1.0F, 1.0000001F));
    EXPECT_FALSE(IsNearlyEqualFloat(1.0F, 1.0000005F));
    // The smallest normal float is about 1.18e-38, so both values are subnormal and share a class;
    // zero has a class of its own.
    EXPECT_TRUE(IsNearlyEqualFloat(1e-44F, 1e-38F));
    EXPECT_FALSE(IsNearlyEqualFloat(1e-44F, 0.0F));
}

} // namespace
} // namespace ov::qkt
