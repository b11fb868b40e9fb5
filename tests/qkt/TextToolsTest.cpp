/*
 * Checks XML escaping, trimming in place and by copy, and the reading of an integer from the start
 * of a text, with the number of characters used and an overflow flag.
 */
#include "qkt/TextTools.h"

#include <gmock/gmock.h>

namespace ov::qkt {
namespace {

TEST(TextTools, EscapesTheFiveXmlCharactersOnly)
{
    // The ampersand of an existing &amp; is escaped again, so escaping must happen just once.
    EXPECT_EQ(XmlEscape(u"\"&amp;'<\r\n>").view(), u"&quot;&amp;amp;&apos;&lt;\r\n&gt;");
}

TEST(TextTools, TrimsBothEnds)
{
    for (const auto& [text, trimmed] : {std::pair{u" \ta b\t", u"a b"}, {u" \t ", u""}, {u"", u""}, {u"a", u"a"}}) {
        StringBase inPlace(text);
        Trim(inPlace, u" \t");
        EXPECT_EQ(inPlace.view(), trimmed);
        EXPECT_EQ(Trimmed(text, u" \t").view(), trimmed);
    }
}

template <class T>
auto Read(std::string_view text, unsigned base = 10)
{
    const auto read = ReadLeadingInteger<T>(text, base);
    return std::tuple(read.value, read.length, read.overflow);
}

TEST(LeadingInteger, ReadsAsCDoesAndSaturates)
{
    using testing::FieldsAre;
    EXPECT_THAT(Read<int32_t>("\t +12.5"), FieldsAre(12, 5, false));
    // A sign must be followed directly by a digit; otherwise nothing is consumed, not even the
    // blank.
    EXPECT_THAT(Read<int32_t>(" - 1"), FieldsAre(0, 0, false));
    EXPECT_THAT(Read<int32_t>("2147483648"), FieldsAre(INT32_MAX, 10, true));
    EXPECT_THAT(Read<int64_t>("-9223372036854775808"), FieldsAre(INT64_MIN, 20, false));
    // The magnitude is 2^64 + 1, which would wrap to 1 in 64 bits and look valid.
    EXPECT_THAT(Read<int64_t>("-18446744073709551617"), FieldsAre(INT64_MIN, 21, true));
    EXPECT_THAT(Read<uint64_t>("18446744073709551615"), FieldsAre(UINT64_MAX, 20, false));
    EXPECT_THAT(Read<uint32_t>("-1"), FieldsAre(UINT32_MAX, 2, false));
    EXPECT_THAT(Read<int32_t>("0XfFg", 16), FieldsAre(255, 4, false));
    EXPECT_THAT(Read<int32_t>("0xg", 16), FieldsAre(0, 1, false));
    // U+0131 has the low byte 31, the digit 1, so cutting it to a byte would give 11.
    EXPECT_EQ(Atoi(u"1\u0131"), 1);
}

} // namespace
} // namespace ov::qkt
