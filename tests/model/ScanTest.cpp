/*
 * Calls the scanning, formatting and comparing functions directly with fixed input, without any
 * store. Most of the cases sit at a limit: empty text, positions past the end, the longest
 * accepted number, a field that breaks off. Malformed input is expected to give a status, a count
 * or a shortened result.
 */
#include "model/DateScan.h"
#include "model/NumberScan.h"
#include "model/TextScan.h"
#include "model/ValueArrays.h"

#include "support/Printers.h"

#include <cmath>

namespace Kestrix {
namespace {

using test::Utf8;

TEST(TextScan, TouchesOnlyAsciiLettersAndSpaces)
{
    EXPECT_EQ(Utf8(ToLowerAscii(u"AÄz")), "aÄz");
    EXPECT_EQ(Utf8(ToUpperAscii(u"aäZ")), "AäZ");
    // Only the space counts as a blank; the tab ends the trimming and is kept.
    EXPECT_EQ(Utf8(TrimBlanks(u"  \tx  ", TrimMode::Leading)), "\tx  ");
    EXPECT_EQ(Utf8(TrimBlanks(u"  x  ", TrimMode::Trailing)), "  x");
    for (const TrimMode mode : {TrimMode::Leading, TrimMode::Trailing, TrimMode{3}})
        EXPECT_EQ(Utf8(TrimBlanks(u"  ", mode)), "");
    EXPECT_EQ(Utf8(RemoveBlanks(u" a b\t")), "ab\t");
}

TEST(TextScan, PositionsOutsideTheTextAreHarmless)
{
    EXPECT_EQ(FindSubstring(u"aBb", u"b"), 2);
    // An empty search text is never found, unlike with the find functions of the standard library,
    // which would return 0.
    EXPECT_EQ(FindSubstring(u"a", u""), -1);
    EXPECT_EQ(FindCharacter(u"a", u'b'), -1);

    StringBase text = u"abcde";
    // The result is the length that remains. A start past the end removes nothing, and a count
    // that reaches too far is cut: from position 3 only d and e go, which leaves 3.
    EXPECT_EQ(RemoveCharacters(text, 9, 1), 5);
    EXPECT_EQ(RemoveCharacters(text, 3, 9), 3);
    EXPECT_EQ(RemoveCharacters(text, 0, 1), 2);
    EXPECT_EQ(Utf8(text), "bc");

    // Fields are counted from 0, and the last argument decides whether blanks around the field are
    // dropped. A field past the last one is empty.
    EXPECT_EQ(Utf8(GetDelimitedField(u"a; b ;c", u';', 1, true)), "b");
    EXPECT_EQ(Utf8(GetDelimitedField(u"a;; c", u';', 2, false)), " c");
    EXPECT_EQ(Utf8(GetDelimitedField(u"a;b;c", u';', 3, false)), "");
}

TEST(NumberScan, AcceptsOnlyWholeNumbers)
{
    // Empty text passes as both kinds. A leading blank is allowed and a trailing one is not, comma
    // and point both work as decimal sign, and 254 characters is the longest text accepted.
    const struct {
        std::u16string text;
        bool integer, real;
    } cases[] = {
        {u"", true, true},      {u" -12", true, true},
        {u"12,5", false, true}, {u".5D-3", false, true},
        {u"12x", false, false}, {u"1 ", false, false},
        {u"-.", false, false},  {std::u16string(254, u'1'), true, true},
        {u"1e+", false, false}, {std::u16string(255, u'1'), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!Failed(CheckNumberText(c.text, NumberKind::Integer)), c.integer) << Utf8(c.text);
        EXPECT_EQ(!Failed(CheckNumberText(c.text, NumberKind::Real)), c.real) << Utf8(c.text);
    }
}

TEST(NumberScan, ReadsAllThatItAccepts)
{
    // The text is exactly 254 characters long: 3 + 249 + 2. The exponent stands at its very end,
    // so cutting it short would give 1.5 instead of 1500.
    EXPECT_EQ(WideTextToDouble(u"1,5" + std::u16string(249, u'0') + u"e3"), 1500.0);

    const char16_t* const text = u" 1.5e+";
    const char16_t* end = nullptr;
    EXPECT_EQ(ScanDouble(text, &end), 1.5);
    // An exponent without digits is not part of the number, so the end lies behind the blank and
    // "1.5".
    EXPECT_EQ(end, text + 4);
    EXPECT_EQ(ScanDouble(nullptr, &end), 0.0);
    EXPECT_EQ(end, nullptr);
}

TEST(NumberScan, CutsFormattedTexts)
{
    EXPECT_EQ(Utf8(FormatIntegerText(u"%d/%I64u", -1, 2)), "-1/2");
    EXPECT_EQ(FormatIntegerText(u"%200d", 1, 0).size(), 63U);
    // The full text would have 308 characters; it is cut without an error.
    EXPECT_EQ(FormatDoubleText(u"%f", 1e300, 0).size(), 103U);
}

TEST(DateScan, StopsAtTheFirstBadField)
{
    const struct {
        WideView text;
        int32_t count;
        // Digits after the second fill groups of three, padded on the right: 1234 gives 123 and
        // 400. A tenth digit is ignored.
        ScannedDate fields;
    } cases[] = {
        {u"20201224153007", 6, {2020, 12, 24, 15, 30, 7}},
        {u"24.12.2020 10:05:07.1234", 8, {2020, 12, 24, 10, 5, 7, 123, 400}},
        {u"24.12.2020 10:05:07.1234567899", 9, {2020, 12, 24, 10, 5, 7, 123, 456, 789}},
        {u"24.12.2020 10:5", 4, {2020, 12, 24, 10}},
        {u"2020x224", 1, {2020}},
        {u"2020122", 0, {}},
    };
    // Shared by all cases, so each scan must also reset the fields it does not reach; otherwise
    // the minutes of the third case would show up in the fourth.
    ScannedDate fields;
    for (const auto& c : cases) {
        EXPECT_EQ(ScanDateFields(c.text, fields), c.count) << Utf8(c.text);
        EXPECT_EQ(fields, c.fields) << Utf8(c.text);
    }
}

TEST(ValueArrays, CompareByType)
{
    using enum DataTypeCode;
    const float reals[] = {0.0F, NAN};
    const float negativeZero = -0.0F;
    const StringBase a[] = {u"x", u"y"};
    const StringBase b[] = {u"X", u"z"};
    // Reals are compared as numbers and not byte by byte: 0 equals -0, and NaN differs even from
    // itself.
    EXPECT_TRUE(ValuesEqual(reals, Float, &negativeZero, Float, 1));
    EXPECT_FALSE(ValuesEqual(reals, Float, reals, Float, 2));
    // Different types are unequal even when there are no elements to compare.
    EXPECT_FALSE(ValuesEqual(reals, Float, reals, Long, 0));
    // Strings are compared without regard to case.
    EXPECT_TRUE(ValuesEqual(a, String, b, String, 1));
    EXPECT_FALSE(ValuesEqual(a, String, b, String, 2));
    // The second elements differ, yet the arrays count as equal when read as Blob.
    EXPECT_TRUE(ValuesEqual(a, Blob, b, Blob, 2));
    EXPECT_EQ(DataTypeSize(UShort), 0);
}

} // namespace
} // namespace Kestrix
