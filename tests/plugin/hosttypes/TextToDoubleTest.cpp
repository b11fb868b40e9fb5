/*
 * Checks the value that TextToDouble gives through its view and NUL-terminated forms, and the
 * scaling done by DecimalDigitsToDouble. Values are mostly compared by their bits, which a plain
 * comparison of doubles could not replace. The tests run from fixed edge cases to a sweep over the
 * finite exponents.
 */
#include "plugin/hosttypes/TextToDouble.h"

#include "qkt/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace Kestrix {
namespace {

using Limits = std::numeric_limits<double>;

// 0.0 and -0.0 compare equal as doubles but differ in their bits, and the cases tell "-" from
// "-0.0".
uint64_t Bits(double value)
{
    return std::bit_cast<uint64_t>(value);
}

TEST(TextToDouble, EveryFormReadsTheSame)
{
    // 2.5e-324 lies just above half the smallest subnormal and rounds up to it, while 2.4e-324
    // lies below and becomes 0. The literal with \xA0 is split so that the 1 after it is not read
    // as part of the escape.
    const std::pair<std::string, double> cases[] = {
        {"  \t-12.5e1", -125},
        {"+.5", 0.5},
        {"1D3", 1000},
        {"1e 3", 1000},
        {"1e+", 1},
        {"1e+-3", 1},
        {"1.2.3", 1.2},
        {"7\xA0"
         "1",
         7},
        {"", 0.0},
        {"-", 0.0},
        {"-.", 0.0},
        {"nan", 0.0},
        {"+-1", 0.0},
        {"-0.0", -0.0},
        {"0e999", 0.0},
        {"0.1", 0.1},
        {"12345678901234567890", 1.2345678901234567e19},
        {"9007199254740993.0001", 9007199254740992}, // What would break the tie is dropped.
        {"0." + std::string(330, '0') + "1e331", 1},
        {"2.2250738585072014e-308", Limits::min()},
        {"4.9406564584124654e-324", Limits::denorm_min()},
        {"2.5e-324", Limits::denorm_min()},
        {"2.4e-324", 0.0},
        {"0.00001e-340", 0.0},
        {"1e-99999999999999999999", 0.0},
        {"1.7976931348623157e308", Limits::max()},
        {"1.7976931348623159e308", Limits::infinity()},
        {"99e308", Limits::infinity()},
        {"-1e309", -Limits::infinity()},
    };
    for (const auto& [text, value] : cases) {
        const ov::StringBase wide(text.c_str());
        for (const double read :
             {TextToDouble(text), TextToDouble(text.c_str()), TextToDouble(wide.view()), TextToDouble(wide.c_str())})
            EXPECT_EQ(Bits(read), Bits(value)) << text << " gave " << read;
    }
}

TEST(TextToDouble, StaysInsideItsText)
{
    // The view ends after "12e3" although the 4 still follows in memory; reading on would give
    // 12e34.
    EXPECT_EQ(TextToDouble(std::string_view("12e34").substr(0, 4)), 12e3);
    EXPECT_EQ(TextToDouble(std::string_view()), 0.0);
    EXPECT_EQ(TextToDouble(static_cast<const char16_t*>(nullptr)), 0.0);
}

TEST(TextToDouble, SeventeenDigitsBringEveryDoubleBack)
{
    std::mt19937_64 random(1);
    // Exponent field 0 covers the subnormals, and stopping before 2047 leaves out infinities and
    // NaNs.
    for (uint64_t exponent = 0; exponent < 2047; ++exponent) {
        for (int i = 0; i < 20; ++i) {
            // The shift by 12 leaves 52 random fraction bits, so the sign bit stays 0 and the
            // values are positive.
            const uint64_t bits = exponent << 52 | random() >> 12;
            const auto text = ov::qkt::NumberText::General(std::bit_cast<double>(bits), 17);
            ASSERT_EQ(Bits(TextToDouble(text.view())), bits) << text.view();
        }
    }
}

TEST(TextToDouble, ScalesDigitValues)
{
    const int8_t digits[] = {1, 2, 5};
    EXPECT_EQ(DecimalDigitsToDouble(digits, 3, -2), 1.25);
    EXPECT_EQ(DecimalDigitsToDouble(digits, 0, 5), 0.0);
    // An exponent this large must end as infinity without overflowing on the way.
    EXPECT_EQ(DecimalDigitsToDouble(digits, 3, INT32_MAX), Limits::infinity());
}

} // namespace
} // namespace Kestrix
