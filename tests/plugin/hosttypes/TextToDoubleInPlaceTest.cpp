/*
 * Checks the readers that take a text as a start and an end pointer and report through a third
 * pointer where the number stopped. Each case pairs a text with its value and the length consumed,
 * counted from the start of the text, so leading blanks are included. Other tests feed one
 * reported end into the next call and contrast TextToDouble with TokenToDouble.
 */
#include "plugin/hosttypes/TextToDouble.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Kestrix {
namespace {

using Limits = std::numeric_limits<double>;

struct InPlaceCase {
    std::u16string text;
    double value;
    size_t length;
};

TEST(TextToDoubleInPlace, TellsWhereTheNumberEnded)
{
    // In the first case the length 12 is one blank, the sign and ten characters of number. Without
    // a number the length is 0, even if blanks or a sign came first.
    const InPlaceCase cases[] = {
        {u" -123.456789 7", -123.456789, 12},
        {u"0.12345678901234567,", 0.12345678901234567, 19},
        {u"12345678901234567890123.5 ", 1.2345678901234567e22, 25},
        {u"1.2.3", 1.2, 3},
        {u"5.", 5, 2},
        {u".5x", 0.5, 2},
        {u"1e 3 4", 1000, 4},
        {u"2D-2;", 0.02, 4},
        {u"1e+", 1, 1}, // The letter and sign without a digit are not part of it.
        {u"1e-x", 1, 1},
        {u"0e5 1", 0, 3}, // A zero still owns its exponent.
        {u"7e99999999999999999999x", Limits::infinity(), 22},
        {u"  ", 0, 0},
        {u" -", 0, 0},
        {u"+.e1", 0, 0},
        {u"\u0661", 0, 0},
        {u"", 0, 0},
    };
    for (const auto& [text, value, length] : cases) {
        const char16_t* numberEnd = nullptr;
        EXPECT_EQ(TextToDouble(text.data(), text.data() + text.size(), numberEnd), value)
            << testing::PrintToString(text);
        EXPECT_EQ(numberEnd - text.data(), static_cast<ptrdiff_t>(length)) << testing::PrintToString(text);
    }
}

TEST(TextToDoubleInPlace, WalksAListOfValues)
{
    const std::u16string list = u"1 -2.5\t3e2\n.25 ";
    const char16_t* const end = list.data() + list.size();
    std::vector<double> values;
    for (const char16_t* at = list.data();;) {
        const char16_t* next = nullptr;
        const double value = TextToDouble(at, end, next);
        // An end equal to the start tells "no number" apart from a real 0. One blank is left after
        // .25, so the loop stops here although `at` has not reached `end`.
        if (next == at)
            break;
        values.push_back(value);
        at = next;
    }
    EXPECT_EQ(values, (std::vector<double>{1, -2.5, 300, 0.25}));

    // Cut inside the number: nothing past the end is looked at.
    const std::u16string number = u"98765.4321";
    const char16_t* numberEnd = nullptr;
    // The first seven characters are 98765.4, so the digits 321 must change neither the value nor
    // the end.
    EXPECT_EQ(TextToDouble(number.data(), number.data() + 7, numberEnd), 98765.4);
    EXPECT_EQ(numberEnd, number.data() + 7);
    EXPECT_EQ(TextToDouble(nullptr, nullptr, numberEnd), 0.0);
    EXPECT_EQ(numberEnd, nullptr);
}

TEST(TextToDoubleInPlace, ATokenEndsAtTheBlankBehindItsExponentLetter)
{
    // A blank cannot stand in for the exponent's sign here: "1e 3 4" is 1 with length 1, where
    // TextToDouble gives 1000 with length 4.
    const InPlaceCase cases[] = {
        {u"1e 3 4", 1, 1}, {u"2E\t3", 2, 1},     {u"1e-3 4", 0.001, 4},
        {u"1e+ 3", 1, 1},  {u"-2.5 7", -2.5, 4}, {u"5", 5, 1},
    };
    for (const auto& [text, value, length] : cases) {
        const char16_t* numberEnd = nullptr;
        EXPECT_EQ(TokenToDouble(text.data(), text.data() + text.size(), numberEnd), value)
            << testing::PrintToString(text);
        EXPECT_EQ(numberEnd - text.data(), static_cast<ptrdiff_t>(length)) << testing::PrintToString(text);
    }
}

} // namespace
} // namespace Kestrix
