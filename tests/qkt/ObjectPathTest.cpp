/*
 * Checks how backslash-separated object paths are parsed, searched for their first and last
 * components, and compared. A parse gives a status, the host, namespace and path, and a rest of
 * text. The status codes are pinned as plain numbers, so renumbering the enum breaks this test.
 */
#include "qkt/ObjectPath.h"

#include <gmock/gmock.h>

namespace ov::qkt {
namespace {

TEST(ObjectPath, SplitsIntoHostNamespaceAndPath)
{
    using testing::FieldsAre;
    using enum ObjectPathStatus;
    // Quotes stay in the returned pieces, and the dot inside 'n.s' does not split that name.
    EXPECT_THAT(ParseObjectPath(uR"(\\my.host\'n.s'\a.b)"), FieldsAre(Valid, u"my.host", u"'n.s'", u"a.b", u""));
    EXPECT_THAT(ParseObjectPath(uR"(\\.\ns\a)"), FieldsAre(Valid, u".", u"ns", u"a", u""));
    // When parsing stops early, the last field holds the rest from the offending character on, and
    // the path read so far is still returned.
    EXPECT_THAT(ParseObjectPath(uR"(\a'b)"), FieldsAre(UnexpectedText, u"", u"", u"a", u"'b"));
}

TEST(ObjectPath, NamesWhatIsWrong)
{
    const std::pair<const char*, int> cases[] = {
        {R"('a.''b'\c)", 0}, {R"(a\)", 0},     {"a.", 0},         {R"(..\..\a)", 0},   {R"(\..\a)", 0},
        {R"(\\h\n)", 2},     {R"(\\h\n\)", 2}, {R"(\\)", 3},      {R"(\\h)", 4},       {R"(\\h\)", 4},
        {R"(\\\a)", 5},      {R"(\\h/n)", 7},  {R"(a\\b)", 8},    {R"(a.\b)", 8},      {R"(..\\a)", 8},
        {R"(\.a)", 8},       {R"(\\h\.n)", 8}, {R"(\\h\n.a)", 9}, {R"(\\h\n/s\a)", 9}, {"..a", 11},
        {R"(\..a)", 11},     {"a.\r", 12},     {"", 12},          {R"(\\ h)", 13},     {"'abc''", 14},
    };
    for (const auto& [text, status] : cases)
        EXPECT_EQ(static_cast<int>(ParseObjectPath(StringBase(text)).status), status) << text;

    // The empty path passes here although the parse above gives it status 12, so the two functions
    // are not interchangeable.
    EXPECT_TRUE(IsValidObjectPath(u""));
    EXPECT_TRUE(IsValidObjectPath(uR"(\.\a\b)"));
    EXPECT_FALSE(IsValidObjectPath(u"a..b"));
}

TEST(ObjectPath, FindsFirstAndLastComponents)
{
    // The number is the offset of the last separator outside quotes. In .'a.b'.'c\d' that is the
    // dot at 6, since the backslash further on is quoted. An unclosed quote gives neither result.
    const std::tuple<const char*, WideView, std::optional<size_t>> cases[] = {
        {R"(\\my.host\ns\a)", u"my.host", 12},
        {R"(\\\a)", u"", {}},
        {R"(\..\a)", u"..", 3},
        {R"(.'a.b'.'c\d')", u"'a.b'", 6},
        {"a.", u"a.", 2},
        {R"(\.a)", u"", {}},
        {"'a", u"", {}},
    };
    for (const auto& [narrow, first, separator] : cases) {
        const StringBase text(narrow);
        EXPECT_EQ(FirstComponent(text), first) << narrow;
        EXPECT_EQ(LastSeparator(text), separator) << narrow;
    }
    // With true the dot at 2 does not end the component, so the backslash at 7 does.
    EXPECT_EQ(FirstComponentEnd(uR"(my.host\a)", true), 7U);
}

TEST(ObjectPath, ComparesWithoutCaseAndQuoting)
{
    EXPECT_EQ(CompareNames(u"'Äbc'", u"äBC"), 0);
    EXPECT_LT(CompareNames(u"'It''s'", u"its"), 0);
    EXPECT_GT(CompareNames(u"abc", u"'ab'"), 0);
    // Here the doubled quote is ignored altogether, while CompareNames above counts it as an
    // apostrophe and finds a difference.
    EXPECT_EQ(CompareQuotedWithPlain(u"'It''s'", u"its"), 0);
    EXPECT_NE(CompareQuotedWithPlain(u"a", u"'a'"), 0);
    EXPECT_EQ(ComparePaths(uR"(\A.'b')", uR"(a\B)"), 0);
    // Components are compared one by one: a is shorter than the single name a.b, so the two-part
    // path sorts first.
    EXPECT_LT(ComparePaths(u"a.b", u"'a.b'"), 0);
    EXPECT_GT(ComparePaths(u"a.b", u"a"), 0);
}

} // namespace
} // namespace ov::qkt
