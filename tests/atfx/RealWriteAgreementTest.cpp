// Most doubles are written from their shortest digits rather than by a rounding conversion. The text must be the one
// the general format with 15 digits gives, for every kind of double a column may hold.

#include "atfx/ValueTextWriter.h"

#include "plugin/hosttypes/TextToDouble.h"
#include "qkt/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace ATFX {
namespace {

using ov::qkt::NumberText;
using Limits = std::numeric_limits<double>;

/// The text of a double by the rounding conversion alone.
std::string roundedText(double value)
{
    // NaN is settled first because it fails each comparison; its sign and payload do not show in
    // the text.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    const NumberText text = NumberText::General(value, 15);
    // Rounding to 15 digits can push a value past the largest double: 1.7976931348623157e308
    // becomes 1.79769313486232e308, which reads back as infinity. Such a value is expected with 17
    // digits instead. The test of the magnitude spares all smaller values the reading back.
    const bool roundsToInfinity = std::abs(value) > 1e308 && std::isinf(Kestrix::TextToDouble(text.view()));
    return std::string(roundsToInfinity ? NumberText::General(value, 17).view() : text.view());
}

std::string writtenText(double value)
{
    StringBase text;
    appendRealText(text, value);
    // Cuts each 16-bit character to a char, which loses nothing for the ASCII characters of a
    // number.
    return {text.begin(), text.end()};
}

void expectAgreement(const std::vector<double>& values)
{
    for (const double value : values)
        ASSERT_EQ(writtenText(value), roundedText(value)) << std::bit_cast<uint64_t>(value);
}

TEST(RealWriteAgreement, EdgesOfTheFormats)
{
    // Includes values whose shortest digits exceed 15 and must be rounded: 0.1 + 0.2 is
    // 0.30000000000000004 at its shortest but 0.3 with 15 digits.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.1,
                                  0.5,
                                  1e-5,
                                  1e-4,
                                  9.99999999999999e-5,
                                  0.000123456789012345,
                                  1e14,
                                  1e15,
                                  1e16,
                                  999999999999999.0,
                                  99999999999999.9,
                                  123456789012345.0,
                                  1234567890123456.0,
                                  0.1 + 0.2,
                                  1.0 / 3,
                                  2.0 / 3,
                                  Limits::min(),
                                  Limits::max(),
                                  -Limits::max(),
                                  Limits::denorm_min(),
                                  -Limits::denorm_min(),
                                  Limits::min() / 3,
                                  1e308,
                                  1.79769313486231e308,
                                  1e-307,
                                  1e-308,
                                  1e-320,
                                  Limits::epsilon(),
                                  Limits::quiet_NaN(),
                                  Limits::infinity(),
                                  -Limits::infinity()};
    // The range runs past both ends of double, so the powers also come out as zero and infinity.
    for (int exponent = -330; exponent <= 310; ++exponent) {
        const double power = std::pow(10.0, exponent);
        // The neighbours of a power test the carry: the double just below 1000 is
        // 999.9999999999999 at its shortest, and rounding to 15 digits makes it 1000.
        for (const double value : {power, std::nextafter(power, 0.0), std::nextafter(power, Limits::infinity()), -power,
                                   5 * power, 9.5 * power, 1.5 * power})
            values.push_back(value);
    }
    expectAgreement(values);
}

TEST(RealWriteAgreement, GeneratedDoubles)
{
    // A fixed seed gives the same doubles in each run, so a failure can be repeated.
    std::mt19937_64 random(4321);
    std::vector<double> values;
    // Any bit pattern: every exponent, subnormals, NaNs and 17-digit values.
    for (int i = 0; i < 100'000; ++i)
        values.push_back(std::bit_cast<double>(random()));
    // Values read from texts of up to 17 digits, around the exponents where the layout changes.
    std::uniform_int_distribution<int> digitCount(1, 17);
    std::uniform_int_distribution<int> exponent(-25, 25);
    for (int i = 0; i < 200'000; ++i) {
        // The remainder has at most 17 digits and is then cut to a random length:
        // 12345678901234567 cut to 3 gives "123", and with exponent -4 the text "0.123e-4". A
        // remainder already shorter than the cut stays whole.
        const std::string digits = std::to_string(random() % 100'000'000'000'000'000ULL).substr(0, digitCount(random));
        const std::string text = (i % 2 ? "-0." : "0.") + digits + "e" + std::to_string(exponent(random));
        values.push_back(Kestrix::TextToDouble(std::string_view(text)));
    }
    // Integers and the sines of a measurement.
    for (int i = 0; i < 100'000; ++i) {
        // The shift runs through all widths: by 0 it leaves integers of up to 19 digits, which the
        // cast rounds to a double, and by 63 only 0 or -1.
        values.push_back(static_cast<double>(static_cast<int64_t>(random()) >> (i % 64)));
        values.push_back(100 * std::sin(i * 0.001));
    }
    expectAgreement(values);
}

} // namespace
} // namespace ATFX
