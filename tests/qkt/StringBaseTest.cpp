/*
 * Covers the string class as the owner of one block of characters: when that block is kept,
 * replaced or released, and how edits behave when their source lies in the same block. Further
 * tests fix the range checks, the searches, the conversions between encodings and the growth of
 * the vector of strings. Capacities are compared exactly, so a change of the growth or shrink
 * policy fails here.
 */
#include "qkt/StringBase.h"

#include "qkt/StringBaseVector.h"

#include <gmock/gmock.h>

namespace ov::qkt {
namespace {

using namespace std::string_view_literals;
constexpr uint32_t npos = StringBase::npos;

// Reserving before appending leaves a block larger than the text, which the tests of shrinking
// start from.
StringBase WithCapacity(WideView text, uint32_t capacity)
{
    StringBase result;
    result.Reserve(capacity);
    result.Append(text);
    return result;
}

TEST(StringBase, WithoutABlockActsAsTheEmptyText)
{
    // A typed null reaches the overloads that take a pointer. It must act as empty text, even
    // where a length of 3 comes with it.
    const char16_t* const null = nullptr;
    StringBase text(null);
    text.Assign(null).Append(null, 3).Erase(0, npos).Replace(0, 1, u"").ReplaceAll(u"a", u"b");
    EXPECT_EQ(text.capacity(), 0U);
    EXPECT_EQ(text[0], u'\0');
    EXPECT_EQ(text.Compare(null), 0);
    EXPECT_TRUE((text + text).empty());
}

TEST(StringBase, KeepsABlockWhileTheTextFillsHalfOfIt)
{
    // Each pair is the reserved capacity and the one left after assigning ten characters. A block
    // of 20 is half full and stays, one of 21 is replaced by one of exactly 10, and one of 9 is
    // too small.
    for (const auto& [before, after] : {std::pair{21U, 10U}, {20U, 20U}, {15U, 15U}, {9U, 10U}})
        EXPECT_EQ(WithCapacity(u"", before).Assign(u"0123456789").capacity(), after) << before;

    StringBase text = WithCapacity(u"0123456789", 40);
    EXPECT_EQ(text.Replace(0, 2, u"ab").capacity(), 40U);
    // The false argument keeps the block at 40 with eight characters in it. The next call, without
    // it, cuts the block down to the six characters that remain.
    EXPECT_EQ(text.Erase(0, 2, false).capacity(), 40U);
    EXPECT_EQ(text.Erase(0, 2).capacity(), 6U);
    // Nine characters do not fit into 6, and the new block gets twice the needed length.
    EXPECT_EQ(text.Append(u"xyz").capacity(), 18U);
    EXPECT_EQ(WideView(text.c_str()), u"456789xyz");
    text.Resize(0);
    EXPECT_EQ(text.capacity(), 0U);
}

TEST(StringBase, TakesTextFromItsOwnBlock)
{
    // An edit may move or free the block before its source has been read. The expected texts are
    // what a prior copy of the source would give.
    const auto edited = [](auto edit) {
        StringBase text(u"abcdef");
        edit(text);
        return std::u16string(text.c_str());
    };
    EXPECT_EQ(edited([](StringBase& s) { s.Assign(s.c_str() + 4); }), u"ef");
    EXPECT_EQ(edited([](StringBase& s) { s.Assign(s.c_str(), 2); }), u"abcdef");
    EXPECT_EQ(edited([](StringBase& s) { s.Append(s); }), u"abcdefabcdef");
    EXPECT_EQ(edited([](StringBase& s) { s.Append(s, 2, 3); }), u"abcdefcde");
    EXPECT_EQ(edited([](StringBase& s) { s.Replace(1, 1, s); }), u"aabcdefcdef");
    // Pattern f and replacement abcdef both lie in the edited block, and the f that is inserted
    // must not be matched again.
    EXPECT_EQ(edited([](StringBase& s) { s.ReplaceAll(s.view().substr(5), s); }), u"abcdeabcdef");
}

TEST(StringBase, EditsRanges)
{
    // The sv literal keeps the NUL as a character; a plain pointer would end the text after ab.
    StringBase text(u"ab\0def"sv);
    EXPECT_EQ(text.Substr(1, 3).view(), u"b\0d"sv);
    EXPECT_EQ(text.Substr(6).view(), u"");
    // The last two arguments pick two characters from offset 1 of the source, so 12 takes the
    // place of the NUL.
    EXPECT_EQ(text.Replace(2, 1, u"0123", 1, 2).view(), u"ab12def");
    EXPECT_EQ(text.Replace(1, 5, u"-").view(), u"a-f");
    EXPECT_EQ(*text.erase(text.begin(), text.begin() + 2), u'f');
    text.Resize(3, u'x');
    char16_t copy[4] = {};
    // Nine characters are asked for, but only two follow offset 1. The zeroed array ensures the
    // NUL that the view below needs.
    EXPECT_EQ(text.Copy(copy, 9, 1), 2U);
    EXPECT_EQ(WideView(copy), u"xx");
    EXPECT_EQ((u"<" + text + u'>' + "\x80").view(), u"<fxx>€");

    // The search goes on behind each replacement, otherwise replacing a by aa would never end. An
    // empty pattern changes nothing.
    EXPECT_EQ(StringBase(u"aaa").ReplaceAll(u"a", u"aa").view(), u"aaaaaa");
    EXPECT_EQ(StringBase(u"aaa").ReplaceAll(u"aa", u"").view(), u"a");
    EXPECT_EQ(StringBase(u"aaa").ReplaceAll(u"a", u"").view(), u"");
    EXPECT_EQ(StringBase(u"aaa").ReplaceAll(u"", u"b").view(), u"aaa");
}

TEST(StringBase, RefusesBadRangesAndKeepsItsText)
{
    using namespace exception;
    StringBase text(u"abc");
    // An offset equal to the length is valid, as Substr(6) shows above, but one beyond it throws
    // even for a count of 0.
    EXPECT_THAT([&] { text.Erase(4, 0); },
                testing::ThrowsMessage<OutOfRange2>(testing::StrEq("Out of range: String offset out of range")));
    EXPECT_THROW(text.Substr(4, 0), OutOfRange2);
    EXPECT_THROW(text.Replace(0, 1, u"x", 2), OutOfRange2);
    // Unlike npos, npos - 1 is not read as "up to the end" but as a real count, and is refused.
    EXPECT_THROW(text.Substr(2, npos - 1), OutOfRange);
    EXPECT_THROW(text.Append(npos - 1, u'x'), OutOfRange);
    EXPECT_THROW(text.Reserve(0x7FFFFFFF), OutOfRange);
    // The view claims far more characters than its literal has, so the length must be checked
    // before anything is read.
    EXPECT_THROW(text.Replace(0, 0, WideView(u"never read", npos - 3)), BoundExceeded2);
    EXPECT_EQ(WideView(text.c_str()), u"abc");
}

TEST(StringBase, SearchesOrdinallyAndNeverFromTheEnd)
{
    const StringBase text(u"abAab");
    EXPECT_EQ(text.Find(u"ab", 1), 3U);
    EXPECT_EQ(text.Find(u"", 4), 4U);
    // A forward search does not start at the end of the text, not even for the empty text, while
    // the backward search below finds it there.
    EXPECT_EQ(text.Find(u"", 5), npos);
    EXPECT_EQ(text.FindLast(u""), 5U);
    EXPECT_EQ(text.FindLast(u'a', 2), 0U);
    EXPECT_EQ(text.FindLastOf(u""), npos);
    EXPECT_EQ(text.FindLastNotOf(u"ab"), 2U);
}

TEST(StringBase, ConvertsByTheEncodingOfTheNarrowSide)
{
    // In code page 1252 ü is FC and € is 80, but Ω has no byte and becomes a question mark. ASCII
    // keeps just the a, and UTF-8 loses nothing.
    const StringBase wide(u"aü€Ω");
    EXPECT_EQ(NarrowStringBase(wide).view(), "a\xFC\x80?");
    EXPECT_EQ(AsciiStringBase(wide).view(), "a???");
    EXPECT_EQ(Utf8StringBase(">").Append(wide).view(), ">aü€Ω");
    EXPECT_EQ(StringBase(NarrowStringBase(wide)).view(), u"aü€?");
    EXPECT_EQ(StringBase(AsciiStringBase("a\xFC")).view(), u"a?");
    EXPECT_EQ(StringBase(Utf8StringBase(wide)).view(), wide.view());
    EXPECT_TRUE(Utf8StringBase(u"").empty());
}

TEST(StringBaseVector, GrowsToTwicePlusOneAndTakesItsOwnElements)
{
    StringBaseVector names;
    names.push_back(u"first");
    for (const uint32_t capacity : {3U, 3U, 7U, 7U, 7U, 7U, 15U}) {
        // The argument refers into the block that growth replaces, so it must be copied before the
        // old block goes. Growth happens on the steps to 3, 7 and 15.
        names.push_back(names[0]);
        EXPECT_EQ(names.capacity(), capacity);
    }
    EXPECT_EQ(names[7].view(), u"first");
    EXPECT_THROW(names.reserve(0x10000000), exception::OutOfRange);
}

} // namespace
} // namespace ov::qkt
