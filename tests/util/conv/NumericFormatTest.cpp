/*
 * Checks the reading of numbers from text in two forms. With an end pointer, a single token is
 * read from terminated text, and the pointer is set behind it; the characters chosen for decimal
 * point and thousands do not apply. Without it, the whole text is read with those characters.
 * Integer tokens are compared with the project's own functions for leading integers.
 */
#include "util/conv/NumericFormat.h"

#include "qkt/LeadingInteger.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ov::util::conv {
namespace {

TEST(NumericFormat, TokenEndsAtWhiteSpaceOrAfterSixtyCharacters)
{
    // The token ends after 60 characters, the 59 zeros and the 7, so the value is 7 and the 8 is
    // left over.
    const std::u16string tooLong = std::u16string(59, u'0') + u"78";
    const struct {
        const char16_t* text;
        double value;
        int length;
    } cases[] = {
        {u"12.5 7", 12.5, 4},    {u" 7", 0, 0},  {u"12abc\t", 12, 5},      {u"INF\r\n", INFINITY, 3},
        {u"-INF", -INFINITY, 4}, {u"inf", 0, 3}, {tooLong.c_str(), 7, 60},
    };
    const auto format = createNumericFormat();
    const char16_t* end = nullptr;
    for (const auto& c : cases) {
        EXPECT_EQ(format->toDouble(c.text, end), c.value);
        EXPECT_EQ(end - c.text, c.length);
    }
    EXPECT_TRUE(std::isnan(format->toDouble(u"NaN", end)));
}

TEST(NumericFormat, IntegersAreExactUpToTheirLimits)
{
    const auto format = createNumericFormat();
    const char16_t* end = nullptr;
    // Too small a number stops at the limit, while -1 read as unsigned wraps to the largest value.
    // The number in the next line is 2^53 + 1, which a double cannot hold, so it shows that
    // integers do not go through one.
    EXPECT_EQ(format->toInt32(u"-99999999999", end), INT32_MIN);
    EXPECT_EQ(format->toInt64(u"9007199254740993", end), 9007199254740993);
    EXPECT_EQ(format->toUInt32(u"4294967295", end), UINT32_MAX);
    EXPECT_EQ(format->toUInt32(u"-1", end), UINT32_MAX);
    EXPECT_EQ(format->toUInt64(u"18446744073709551614", end), UINT64_MAX - 1);
}

TEST(NumericFormat, AnIntegerTokenReadsAsItsLeadingInteger)
{
    const char16_t* const tokens[] = {
        u"0",
        u"-0",
        u"+7",
        u"-",
        u"+",
        u"12x",
        u"--1",
        u"1\u0133",
        u"\v5",
        u"007",
        u"-2147483648",
        u"2147483648",
        u"-2147483649",
        u"4294967296",
        u"-1",
        u"999999999999999999",
        u"9999999999999999999",
        u"-9223372036854775809",
        u"18446744073709551616",
        u"123456789012345678901234567890",
    };
    const auto format = createNumericFormat();
    for (const char16_t* token : tokens) {
        const std::u16string_view view(token);
        std::string low;
        // Keeps the low byte of each character, as the format does: U+0133 becomes the digit 3, so
        // that token reads as 13.
        for (const char16_t c : view)
            low += static_cast<char>(c);
        SCOPED_TRACE(low);
        const char16_t* end = nullptr;
        // The added number must not be read. The end points into a temporary string here, so it is
        // not used before the next call sets it again.
        EXPECT_EQ(format->toInt32((std::u16string(view) + u" 1").c_str(), end), qkt::Atoi(low));
        EXPECT_EQ(format->toInt64(token, end), qkt::Atoi64(low));
        // The whole token is passed over, even where its number ends earlier. A vertical tab does
        // not end it.
        EXPECT_EQ(end - token, static_cast<ptrdiff_t>(view.size()));
        EXPECT_EQ(format->toUInt64(token, end), qkt::ReadLeadingInteger<uint64_t>(low).value);
        // The unsigned 32-bit value is the 64-bit one cut to its low half, so 4294967296 gives 0.
        EXPECT_EQ(format->toUInt32(token, end), static_cast<uint32_t>(qkt::Atoi64(low)));
    }
}

TEST(NumericFormat, ChosenCharactersHoldForWholeTextsOnly)
{
    const auto format = createNumericFormat();
    format->setDecimal(u',');
    // A point is still taken as decimal while it is not chosen as the thousands character.
    EXPECT_EQ(format->toDouble(u"1.5"), 1.5);
    format->setThousands(u'.');
    format->setExponent(u'x');
    EXPECT_EQ(format->getExponent(), u'X');
    EXPECT_EQ(format->toDouble(u"1.234,5X1"), 12345.0);
    // The view ends after five characters, so the last digit is not read.
    EXPECT_EQ(format->toInt32(WideView(u"1.2345", 5)), 1234);
    EXPECT_EQ(format->toInt64(u"5.000.000.000"), 5'000'000'000);
    const char16_t* end = nullptr;
    EXPECT_EQ(format->toDouble(u"1.234,5", end), 1.234);
}

} // namespace
} // namespace ov::util::conv
