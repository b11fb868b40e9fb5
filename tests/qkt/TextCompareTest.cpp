/*
 * Pins the orders in which text is compared: the collating one without case, the ordinal one, and
 * the ordinal one without case. Equality, order and hash have to agree, because hashed and sorted
 * containers depend on it. The last test moves the first difference through texts of many lengths.
 */
#include "qkt/TextCompare.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace ov::qkt {
namespace {

using namespace std::string_view_literals;

TEST(TextCompare, OrdersPunctuationBeforeDigitsBeforeLetters)
{
    // The entries rise strictly, so the comparison of two indexes is also the expected result for
    // the two texts, equality included.
    const WideView ascending[] = {u"",    u"_",   u"~",  u"§",  u"0", u"9", u"a", u"a\0b"sv, u"A\0c"sv,
                                  u"a b", u"a_b", u"A1", u"ab", u"B", u"z", u"Ä", u"ö"};
    for (size_t i = 0; i < std::size(ascending); ++i) {
        for (size_t k = 0; k < std::size(ascending); ++k) {
            EXPECT_EQ(CompareNoCase(ascending[i], ascending[k]) <=> 0, i <=> k) << i << ' ' << k;
            // These characters all have a byte in code page 1252, so the narrow texts must sort
            // just as the wide ones do.
            EXPECT_EQ(NarrowStringBase(ascending[i]) <=> NarrowStringBase(ascending[k]), i <=> k) << i << ' ' << k;
        }
    }
    EXPECT_LT(CompareNoCase("\xE4", "\0"sv), 0);
}

TEST(TextCompare, EqualityOrderAndHashAgree)
{
    // The final ς has to match Σ just as σ does, and the Kelvin sign U+212A has to match k.
    for (const auto& [a, b] : {std::pair{u"Größe", u"GRÖßE"}, {u"οδος", u"ΟΔΟΣ"}, {u"\u212A", u"k"}}) {
        EXPECT_TRUE(EqualsNoCase(a, b));
        EXPECT_TRUE(StringBase(a) == b);
        EXPECT_EQ(NoCaseHash()(a), NoCaseHash()(b));
        EXPECT_NE(StringBase(a).Compare(b), 0);
    }
    // These two differ by 0x20, like the two cases of an ASCII letter, so folding by that bit
    // alone would match them.
    EXPECT_FALSE(EqualsNoCase(u"[", u"{"));
    EXPECT_TRUE(EqualsNoCase("\x8A\xC4", "\x9A\xE4"));
}

TEST(TextCompare, APointerEndsBothSidesAtTheFirstNul)
{
    // Against a pointer just the a before the NUL counts; against a view the full three characters
    // do.
    const StringBase text(u"a\0b"sv);
    EXPECT_TRUE(text == u"A");
    EXPECT_FALSE(text == u"A"sv);
    EXPECT_EQ(text.Compare(u"a"), 0);
    // From offset 2 there is just b, although five characters are asked for, and the 1 limits the
    // other side to B.
    EXPECT_EQ(text.CompareNoCase(2, 5, u"Bc", 1), 0);
    EXPECT_LT(text.CompareNoCase(2, 5, u"Bc", StringBase::npos), 0);
}

TEST(TextCompare, OtherOrders)
{
    EXPECT_GT(StringBase(u"a").Compare(u"B"), 0);
    EXPECT_GT(NarrowStringBase("\xE4").Compare("a"), 0);
    // The wide form folds to upper case, so _ (5F) comes after B (42). The narrow form below folds
    // to lower case, where _ comes before b (62).
    EXPECT_GT(CompareOrdinalNoCase(u"a_", u"Ab"), 0);
    EXPECT_LT(CompareOrdinalNoCase("a_", "AB"), 0);
    EXPECT_EQ(CompareChar(u'a', u'A'), -1);
    EXPECT_EQ(CompareChar(u'b', u'A'), 1);
    EXPECT_TRUE(Utf8StringBase("é") == "É");
    EXPECT_TRUE(Utf8StringBase("é") < "Éa");
    EXPECT_LT(Utf8StringBase("é").Compare("É"), 0);
}

/// Long shared starts are skipped a block at a time; the first difference may fall anywhere in or after a block.
TEST(TextCompare, LongSharedStartsOrderAsTheirFirstDifference)
{
    // Lengths lie at and beside 4 and 64, and steps of 7 shift the difference to varying places
    // within a block.
    for (const size_t length : {1, 3, 4, 5, 63, 64, 65, 127, 200}) {
        for (size_t at = 0; at < length; at += 7) {
            std::u16string low(length, u'E');
            std::u16string high = low;
            low[at] = u'd';
            // FFFF is the largest code unit and would turn negative in a signed comparison.
            high[at] = u'\xFFFF';
            const std::u16string shorter(length - 1, u'E');
            for (const auto& [a, b] :
                 {std::pair{low, high}, std::pair{shorter, low + u'x'}, std::pair{shorter, high}}) {
                EXPECT_EQ(CompareOrdinal(a, b) <=> 0, WideView(a) <=> WideView(b)) << length << ' ' << at;
                EXPECT_EQ(CompareOrdinal(b, a) <=> 0, WideView(b) <=> WideView(a)) << length << ' ' << at;
            }
            EXPECT_EQ(CompareOrdinal(high, high), 0);
            EXPECT_LT(CompareNoCase(low, std::u16string(length, u'e')), 0) << length << ' ' << at;
            // The copy has its own address, so the characters must really be compared.
            EXPECT_TRUE(EqualsNoCase(low, std::u16string(low)));
            std::u16string upper = high;
            std::ranges::replace(upper, u'E', u'e');
            EXPECT_TRUE(EqualsNoCase(high, upper)) << length << ' ' << at;
        }
    }
}

} // namespace
} // namespace ov::qkt
