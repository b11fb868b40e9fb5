/*
 * Pins down how value text from a file becomes typed values: numbers, times, strings and
 * references, including malformed, overflowing and cut-off input. Most tests pass a text through a
 * fixture helper that parses it and copies the values out. The later ones call the attribute
 * reader directly, with a start and count, a reference resolver or a DOM element. Many
 * expectations record lenient results, such as wrapped integers or 0 for a word, so changing one
 * changes what existing files yield.
 */
#include "ReadFixture.h"
#include "atfx/DocumentParsing.h"
#include "atfx/XmlAttribute.h"
#include "plugin/hosttypes/ValueSequenceBuffer.h"

#include <cmath>

namespace ATFX {
namespace {

using enum DataTypeCode;

class ValueTextRead : public ReadTest {
protected:
    template <class T>
    std::vector<T> Parse(const char16_t* text) const
    {
        // The element type T selects the type code, so the values can be taken out as T again.
        // They are copied because the sequence ends with this function.
        const ValueSequence values = plain.readValues(text, Kestrix::kDataTypeOf<T>);
        return {values.Elements<T>().begin(), values.Elements<T>().end()};
    }

    std::string Times(const char16_t* text, const char16_t* format)
    {
        const StringBase pattern = format;
        // Without a format, the pointer is null and the times are read in the XML form, such as
        // 2004-03-05T06:07:08.25.
        const ValueSequence values = XmlAttribute(log, format ? &pattern : nullptr).readValues(text, Time);
        std::string dates;
        // 17 digits reach from the year to the milliseconds; finer fractions are cut off and not
        // compared.
        for (const ToTimeKx& time : values.Elements<ToTimeKx>())
            dates += test::AsamDate(time).substr(0, 17) + " ";
        return dates;
    }

    XmlAttribute plain{log};
};

TEST_F(ValueTextRead, NumbersOfEveryType)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // A token without a leading number still counts as a value, 0, so the values after it keep
    // their positions. Trailing letters are dropped: "4y" is 4.
    EXPECT_THAT(Parse<int32_t>(u"\r\n 1\t-2  x 4y "), ElementsAre(1, -2, 0, 4));
    EXPECT_THAT(Parse<uint8_t>(u"255 300"), ElementsAre(255, 44));
    // The words true and false are known in either case but must fill the whole token, so "truer"
    // is 0.
    EXPECT_THAT(Parse<int16_t>(u"true false TRUE 1 0 truer"), ElementsAre(1, 0, 1, 1, 0, 0));
    EXPECT_THAT(Parse<uint32_t>(u"4294967295"), ElementsAre(4294967295u));
    // This is 2^53 + 1, which a detour through double would round to an even neighbour.
    EXPECT_THAT(Parse<int64_t>(u"9007199254740993"), ElementsAre(9007199254740993));
    EXPECT_THAT(Parse<uint64_t>(u"18446744073709551615"), ElementsAre(UINT64_MAX));
    EXPECT_THAT(Parse<float>(u"0.1 1e300"), ElementsAre(0.1f, kInfinity));
    EXPECT_THAT(Parse<double>(u"NaN INF -INF 2.5e-3"), ElementsAre(testing::IsNan(), kInfinity, -kInfinity, 0.0025));
    EXPECT_THAT(Parse<double>(u" \n"), IsEmpty());
    // A string is not split at blanks: the whole text is one value, outer blanks included.
    EXPECT_EQ(Utf8(Parse<StringBase>(u" a b ").at(0)), " a b ");
}

TEST_F(ValueTextRead, EachTimeIsReadFromItsOwnText)
{
    // The short fraction is filled with zeros on the right: "250" under six places means 250000
    // millionths, thus 250 milliseconds and not 250 microseconds.
    EXPECT_EQ(Times(u"20240305 20250607080910 20240305102030250", u"YYYYMMDDhhmmssffffff"),
              "20240305000000000 20250607080910000 20240305102030250 ");
    // The blank belongs to the format here, so one time spans two tokens.
    EXPECT_EQ(Times(u"5.3.2024 10:20:30 06.03.2024 11:00:00", u"DD.MM.YYYY hh:mm:ss"),
              "20240305102030000 20240306110000000 ");
    EXPECT_EQ(Times(u"2004-03-05T06:07:08.25 2004-03-05T06:07:09", nullptr), "20040305060708250 20040305060709000 ");
    EXPECT_EQ(Parse<ToTimeKx>(u"-0044-03-05T00:00:00").at(0).GetDateTime().year, -44);
    EXPECT_EQ(ThrownCode([&] { Times(u"2004-03-05 06:07:08", nullptr); }), cErrCodeKx::NumberTooLong);
}

TEST_F(ValueTextRead, WhiteSpaceOfEveryKindOnlySeparates)
{
    for (const char16_t* space : {u" ", u"\t", u"\n", u"\r", u"\r\n", u" \t\n\r "}) {
        const std::u16string sep = space;
        // The doubled separator shows that a run of white space makes no empty value between its
        // neighbours.
        const std::u16string text = sep + u"1" + sep + u"-2" + sep + sep + u"3";
        SCOPED_TRACE(Utf8(StringBase(text.c_str())));
        EXPECT_THAT(Parse<int32_t>(text.c_str()), ElementsAre(1, -2, 3));
        EXPECT_THAT(Parse<double>((text + sep).c_str()), ElementsAre(1.0, -2.0, 3.0));
        EXPECT_THAT(Parse<int16_t>((u"true" + sep).c_str()), ElementsAre(1));
        EXPECT_EQ(Times((u"20240305" + sep + u"20240306" + sep).c_str(), u"YYYYMMDD"),
                  "20240305000000000 20240306000000000 ");
        EXPECT_THAT(Parse<double>(sep.c_str()), IsEmpty());
    }
    // A text of no length yields a sequence without a type, even though Double was asked for.
    EXPECT_EQ(plain.readValues(u"", Double).GetType(), Unknown);
}

TEST_F(ValueTextRead, IntegersAtTheLimitsOfTheirTypes)
{
    // The 8-bit and 16-bit types keep the low bits of a number that does not fit: 256 becomes 0
    // and -1 becomes 255.
    EXPECT_THAT(Parse<uint8_t>(u"0 255 256 -1"), ElementsAre(0, 255, 0, 255));
    EXPECT_THAT(Parse<int16_t>(u"-32768 32767 32768 65535"), ElementsAre(-32768, 32767, -32768, -1));
    EXPECT_THAT(Parse<uint16_t>(u"65535 65536"), ElementsAre(65535, 0));
    // Signed 32-bit numbers stop at the nearest limit instead of wrapping.
    EXPECT_THAT(Parse<int32_t>(u"-2147483648 2147483647 2147483648 -2147483649"),
                ElementsAre(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN));
    // Unsigned 32-bit numbers wrap again, while both 64-bit types below stop at their upper limit.
    EXPECT_THAT(Parse<uint32_t>(u"4294967295 4294967296 -1"), ElementsAre(UINT32_MAX, 0u, UINT32_MAX));
    EXPECT_THAT(Parse<int64_t>(u"-9223372036854775808 9223372036854775807 9223372036854775808"),
                ElementsAre(INT64_MIN, INT64_MAX, INT64_MAX));
    EXPECT_THAT(Parse<uint64_t>(u"18446744073709551615 18446744073709551616"), ElementsAre(UINT64_MAX, UINT64_MAX));
}

TEST_F(ValueTextRead, ATokenReadsTheSameWhereverItStands)
{
    // A character beyond ASCII counts by its low byte; U+0132 ends in the byte of "2".
    EXPECT_THAT(Parse<int32_t>(u"1\u0132 7"), ElementsAre(12, 7));
    // U+0135 ends in the byte of "5", giving 1.5. The byte 0 behind NaN makes the token differ
    // from the plain word, so it reads as 0.
    EXPECT_THAT(Parse<double>(u"1.\u0135 NaN\u0100"), ElementsAre(1.5, 0.0));
    // A number is read from its own token only, up to its sixtieth character.
    EXPECT_THAT(Parse<double>(u"1e 3 2e"), ElementsAre(1.0, 3.0, 2.0));
    // The 7 is the sixtieth character, so the 8 is ignored. The next value must start after the
    // blank, not at the 8.
    const std::u16string longToken = std::u16string(59, u'0') + u"78 5";
    EXPECT_THAT(Parse<int64_t>(longToken.c_str()), ElementsAre(7, 5));

    // Reading reuses its room: a short text after a long one holds only its own values.
    std::u16string many;
    for (int i = 0; i < 5000; ++i)
        for (const char digit : std::to_string(i) + ' ')
            many += static_cast<char16_t>(digit);
    const std::vector<int32_t> values = Parse<int32_t>(many.c_str());
    ASSERT_EQ(values.size(), 5000u);
    EXPECT_EQ(values.back(), 4999);
    EXPECT_THAT(Parse<int32_t>(u"8 9"), ElementsAre(8, 9));
}

TEST_F(ValueTextRead, TimesThatTheFormatCannotReadAreNamedOnceAndKeepTheirFields)
{
    // Fields are taken by position even where the text does not fit: in "2024-03-05" the month is
    // cut from "-0" and the day from "3-", which ends up as January 3. Three of the texts are
    // unreadable, but only the first is named in the log.
    EXPECT_EQ(Times(u"20240305 2024-03-05 24:00 bad 20240306", u"YYYYMMDD"),
              "20240305000000000 20240103000000000 00240101000000000 00000101000000000 20240306000000000 ");
    EXPECT_EQ(Log(), "Warning: The time format 'YYYYMMDD' cannot read '2024-03-05'\n");
    // Without year and month, the fields are a span of time.
    EXPECT_EQ(Times(u"10:20:30", u"hh:mm:ss"), "00000101102030000 ");
    // The log is unchanged, so reading a time of day alone brings no warning.
    EXPECT_EQ(Log(), "Warning: The time format 'YYYYMMDD' cannot read '2024-03-05'\n");
}

TEST_F(ValueTextRead, ARangeMayEndEarlyButNotStartLate)
{
    ValueSequenceBuffer out;
    // Skips one value and asks for five; the two that remain are delivered without an error.
    plain.parseValues(u"1 2 3", Long, 1, 5, out);
    EXPECT_THAT(std::vector(out.Elements<int32_t>().begin(), out.Elements<int32_t>().end()), ElementsAre(2, 3));

    const auto failure = [&](DataTypeCode type, int32_t start) {
        return ThrownCode([&] { plain.parseValues(u"1 2 3", type, start, 1, out); });
    };
    EXPECT_EQ(failure(Long, 4), cErrCodeKx::OutOfRange);
    EXPECT_EQ(failure(Unknown, 0), cErrCodeKx::WrongValueType);
    EXPECT_EQ(failure(Blob, 0), cErrCodeKx::WrongDataType);
    EXPECT_EQ(failure(String, 0), cErrCodeKx::WrongDataType);
    // The buffer has been through four failed calls and must not stay locked, or it could not be
    // filled again.
    EXPECT_FALSE(out.IsLocked());
}

TEST_F(ValueTextRead, ReferencesGoThroughTheResolver)
{
    std::vector<uint32_t> asked;
    const ReferenceResolver resolver = [&](uint32_t id) -> void* {
        asked.push_back(id);
        // Two kinds of failure: InvalidInstance for 5 is turned into a warning and the reference
        // is left out, while the other code for 9 must reach the caller.
        if (id == 5 || id == 9)
            throw id == 5 ? cErrCodeKx::InvalidInstance : cErrCodeKx::EntityNotFound;
        // Any pointer that is not null will do as the target, since the tests only count the
        // results.
        return &asked;
    };
    const auto count = [&](const char16_t* text) { return plain.readValues(text, Reference, resolver).GetCount(); };

    // Blanks around the quoted ids are accepted. The id without quotes ends the reading, so tav1
    // is never asked for; of the three ids asked for, 5 is dropped and two remain.
    EXPECT_EQ(count(u"#xpointer( id(\"tav4\") id('tav5' )id('tav17') id(tav8) id('tav1'))"), 2);
    EXPECT_THAT(asked, ElementsAre(4, 5, 17));
    EXPECT_EQ(Log(), "Warning: Invalid reference (tav5) found.\n");
    EXPECT_EQ(count(u"#xpointer(id('tav4"), 0);
    EXPECT_EQ(ThrownCode([&] { count(u"#xpointer(id('tav9'))"); }), cErrCodeKx::EntityNotFound);
    EXPECT_EQ(ThrownCode([&] { count(u"#xpointer(id('x3'))"); }), cErrCodeKx::UnclosedValueText);
    EXPECT_EQ(ThrownCode([&] { count(u"#xpointer("); }), cErrCodeKx::WrongValueType);
    EXPECT_EQ(ThrownCode([&] { count(u"3"); }), cErrCodeKx::WrongValueType);
}

TEST_F(ValueTextRead, ElementsAreReadAndCutByTheShapeOfTheirAttribute)
{
    Read(Document(Element("E", "AoAny",
                          Attribute("One", "DT_STRING") + Attribute("Many", "DS_STRING") + Attribute("N", "DS_LONG"))));
    // The document owns the element taken from it below, so it has to live to the end of the test.
    const DocumentPtr document = parseDocument(Write("e.xml", "<e>1 2 3<s>a</s><x/><s/><s>c</s></e>"), log);
    DOMElement* element = domHelper::documentElement(document.get());
    ValueSequenceBuffer out;
    const auto strings = [&](WideView attribute, int32_t start) {
        plain.readValueRange(element, AttributeOf(u"E", attribute), start, XmlAttribute::kAll, out);
        std::string joined;
        for (const StringBase& text : out.Elements<StringBase>())
            joined += Utf8(text) + "|";
        return joined;
    };

    // A single string takes the element's own text, whereas a string sequence takes the s children
    // and passes over x.
    EXPECT_EQ(strings(u"One", 0), "1 2 3|");
    // The sequence is "a", "", "c"; starting at 1 leaves the empty string and "c". The empty
    // element counts as a value.
    EXPECT_EQ(strings(u"Many", 1), "|c|");
    EXPECT_EQ(ThrownCode([&] { strings(u"Many", 4); }), cErrCodeKx::OutOfRange);
    // Truncation changes the DOM element itself, so the reads that follow see the shortened
    // content. The order of these steps therefore matters.
    plain.truncateValues(element, AttributeOf(u"E", u"Many"), 2);
    EXPECT_EQ(strings(u"Many", 0), "a||");
    // For numbers it is the text "1 2 3" that is cut, which leaves two values.
    plain.truncateValues(element, AttributeOf(u"E", u"N"), 2);
    plain.readAllValues(element, Long, false, out);
    EXPECT_EQ(out.GetCount(), 2);
    // The cut falls right before the second id, so the blank stays, and the closing bracket is put
    // back to keep the expression complete.
    EXPECT_EQ(Utf8(plain.reader(u"#xpointer(id('tav1') id('tav2'))", Reference).truncateAt(1)),
              "#xpointer(id('tav1') )");
}

} // namespace
} // namespace ATFX
