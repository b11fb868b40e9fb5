/*
 * Checks how texts become times and real numbers on loading, how times are written on saving, and
 * which warnings or errors name a value that does not survive. Most tests put a text into a copy
 * of an example file, load it with a time format, and compare the dump and the log that the load
 * leaves beside the file. The fixture for saved times goes the other way: it sets a value, saves
 * over the file and loads it again with the same options. As these steps reuse file names, the
 * tests read the logs after the load and remove them before the next one. Times appear in dumps as
 * year, month, day, hour, minute and second followed by nine digits of fraction.
 */
#include "host/HostTest.h"
#include "host/Json.h"

#include <filesystem>
#include <map>
#include <regex>

namespace test {
namespace {

using namespace testing;

/// An XML 1.1 document that holds `text` in every place a real number is read from: single and sequence attributes
/// of both widths, complex attributes, instance attributes and the columns of each real kind.
std::string RealsEverywhere(const std::string& text)
{
    // Each @ marks a place for the text, twelve in all: six attributes of Meas, two instance
    // attributes and four columns. The document has to be XML 1.1, since XML 1.0 forbids character
    // references such as &#xB;, which a test puts in.
    std::string document = R"(<?xml version="1.1" encoding="UTF-8"?>
<atfx_file version="atfx_file: V1.1.0" xmlns="http://www.asam.net/ODS/5.1/Schema">
<base_model_version>asam29</base_model_version>
<application_model>
<application_element><name>Meas</name><basetype>AoMeasurement</basetype>
<application_attribute><name>Id</name><base_attribute>id</base_attribute></application_attribute>
<application_attribute><name>Name</name><base_attribute>name</base_attribute></application_attribute>
<application_attribute><name>D</name><datatype>DT_DOUBLE</datatype></application_attribute>
<application_attribute><name>F</name><datatype>DT_FLOAT</datatype></application_attribute>
<application_attribute><name>DS</name><datatype>DS_DOUBLE</datatype></application_attribute>
<application_attribute><name>FS</name><datatype>DS_FLOAT</datatype></application_attribute>
<application_attribute><name>C</name><datatype>DT_COMPLEX</datatype></application_attribute>
<application_attribute><name>DC</name><datatype>DT_DCOMPLEX</datatype></application_attribute>
</application_element>
<application_element><name>Column</name><basetype>AoLocalColumn</basetype>
<application_attribute><name>Id</name><base_attribute>id</base_attribute></application_attribute>
<application_attribute><name>Name</name><base_attribute>name</base_attribute></application_attribute>
<application_attribute><name>Values</name><base_attribute>values</base_attribute></application_attribute>
</application_element>
</application_model>
<instance_data>
<Meas><Id>1</Id><D>@</D><F>@</F><DS>@</DS><FS>@</FS><C>@</C><DC>@</DC><instance_attributes>
<inst_attr_float64 name="p">@</inst_attr_float64><inst_attr_float32 name="q">@</inst_attr_float32>
</instance_attributes></Meas>
<Column><Id>1</Id><Name>a</Name><Values><A_FLOAT64>@</A_FLOAT64></Values></Column>
<Column><Id>2</Id><Name>b</Name><Values><A_FLOAT32>@</A_FLOAT32></Values></Column>
<Column><Id>3</Id><Name>c</Name><Values><A_COMPLEX32>@</A_COMPLEX32></Values></Column>
<Column><Id>4</Id><Name>d</Name><Values><A_COMPLEX64>@</A_COMPLEX64></Values></Column>
</instance_data>
</atfx_file>
)";
    // The search goes on behind the text just put in, so an @ within `text` would not be replaced
    // again.
    for (size_t at = document.find('@'); at != std::string::npos; at = document.find('@', at + text.size()))
        document.replace(at, 1, text);
    return document;
}

// The helpers answer what the load logged together with what the dump shows, because a text that a
// format cannot read still yields a value. A test therefore checks both the warning and the value
// that stays.
class ValueTextTest : public HostTest {
protected:
    void SetUp() override { CopyExamples(); }

    /// Loads the engine example with a time format, and answers the log and how often the dump shows each of three
    /// times.
    std::pair<std::string, std::string> LoadWithTimeFormat(const StringBase& pattern)
    {
        // The load writes engine.atfx.log beside the file, so the log is read only after this
        // line.
        const std::string dump = DumpText(*Load("engine.atfx", {u"timeformat=" + pattern}));
        std::string times;
        // The three are the example's own time, the zero date and the largest 32-bit year,
        // 2147483647. Each count is followed by a blank, so a dump with the first one twice and
        // the others nowhere answers "2 0 0 ".
        for (const char* date : {"20260312093000", "00000101000000", "21474836470101000000"})
            times += std::to_string(Count(dump, date)) + " ";
        return {LogText(folder, "engine.atfx.log"), times};
    }

    /// Loads the engine example with another text for the start of its measurement, and answers the log and the
    /// start as the dump shows it.
    std::pair<std::string, std::string> LoadBegin(const std::string& begin, const std::vector<StringBase>& options)
    {
        // The example is read afresh and the edit goes to another file, so calls do not build on
        // each other. The search needs the example's original start in place, which holds only
        // while a test has not changed engine.atfx itself.
        std::string text = folder.Read("engine.atfx");
        const std::string original = "<Begin>20260312093000</Begin>";
        folder.Write("edited.atfx", text.replace(text.find(original), original.size(), "<Begin>" + begin + "</Begin>"));
        const std::string dump = DumpText(*Load("edited.atfx", options));
        // The text searched for is 10 characters long, so `at` is the first digit or the sign of
        // the time, and the cut ends before the next quote.
        const size_t at = dump.find("\"Begin\":[\"") + 10;
        const std::string log = LogText(folder, "edited.atfx.log");
        // Calls share this name, and a test makes many of them; without the removal a later call
        // could read warnings of an earlier load.
        std::filesystem::remove(folder.Path("edited.atfx.log"));
        return {log, dump.substr(at, dump.find('"', at) - at)};
    }

    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        // The search moves on by one character, not by the length of `part`, so overlapping finds
        // count too: "aa" is in "aaa" twice.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};

TEST_F(ValueTextTest, ATimeFormatThatDoesNotFitIsWarnedOfForEachAttribute)
{
    // The log is compared as a whole, so the column gets one warning although it holds several
    // times, and the attributes come in this order.
    const auto [log, times] = LoadWithTimeFormat(u"YYYY-MM-DD_hh:mm");
    EXPECT_EQ(log, "Warning: Attribute 'Measurement.Begin': the time format 'YYYY-MM-DD_hh:mm' cannot read "
                   "'20260312093000'\n"
                   "Warning: Attribute 'Column.Values': the time format 'YYYY-MM-DD_hh:mm' cannot read "
                   "'20260312093000'\n");
    // The values stay what the pattern makes of the texts: fourteen digits of a year are the largest year.
    EXPECT_EQ(times, "0 0 6 ");
}

TEST_F(ValueTextTest, ATimeFormatThatDoesNotFitIsWarnedOfOnceForManyInstances)
{
    std::string text = folder.Read("engine.atfx");
    const std::string second =
        "<Measurement>\n      <Id>2</Id>\n      <Begin>20270101000000</Begin>\n    </Measurement>\n    ";
    // The new measurement goes before the one with id 1. Its start does not fit the pattern
    // either, so two instances fail on the same attribute.
    text.insert(text.find("<Measurement>\n      <Id>1</Id>"), second);
    folder.Write("engine.atfx", text);
    const auto [log, times] = LoadWithTimeFormat(u"YYYY-MM-DD_hh:mm");
    EXPECT_EQ(Count(log, "Measurement.Begin"), 1u) << log;
    // One warning for Measurement.Begin and one for Column.Values make two; a warning for each
    // instance would make three.
    EXPECT_EQ(Count(log, "Warning: "), 2u) << log;
}

TEST_F(ValueTextTest, ATextThatStopsWhereAFieldStartsReadsAsTheFirstMonthOrDay)
{
    // A missing or zero month or day becomes 1, and a missing hour 0: 2024 reads as 2024-01-01
    // 00:00. What is warned of is the cut, not the filling in: 202403 ends behind the month and
    // passes, while 2024031 ends after one of the two digits of the day.
    const struct {
        const char* begin;
        const char* dumped;
        bool warned;
    } cases[] = {
        {"2024", "20240101000000000000000", false},
        {"202403", "20240301000000000000000", false},
        {"2024030509", "20240305090000000000000", false},
        // A text that stops inside a field is not a start of the pattern.
        {"20240", "20240101000000000000000", true},
        {"2024031", "20240301000000000000000", true},
        {"20240005", "20240105000000000000000", true},
        {"202403051", "20240305000000000000000", true},
    };
    for (const auto& [begin, dumped, warned] : cases) {
        // The pattern of the second pass stops at the hour, yet both passes expect the same value
        // and the same verdict, as none of the texts is longer than YYYYMMDDhh.
        for (const std::vector<StringBase>& options : {std::vector<StringBase>{}, {u"timeformat=YYYYMMDDhh"}}) {
            const auto [log, read] = LoadBegin(begin, options);
            EXPECT_EQ(read, dumped) << begin;
            // Without the option the warning names the default pattern, so the expected text needs
            // it spelled out.
            const std::string pattern = options.empty() ? "YYYYMMDDhhmmssffffff" : "YYYYMMDDhh";
            // The column's times go on past the shorter pattern.
            const std::string column = options.empty() ? ""
                                                       : "Warning: Attribute 'Column.Values': the time format '" +
                                                             pattern + "' cannot read '20260312093000'\n";
            // Comparing the whole log proves the absence of further warnings as well. The column's
            // warning, where there is one, comes after that of the measurement.
            EXPECT_EQ(log, (warned ? "Warning: Attribute 'Measurement.Begin': the time format '" + pattern +
                                         "' cannot read '" + begin + "'\n"
                                   : "") +
                               column)
                << begin << " " << pattern;
        }
    }

    // Cut inside the minute or the second, or longer than the pattern; and a pattern read at its separators stops
    // where it may as well.
    const struct {
        // A fraction may stop at any digit, unlike the two-digit fields: 202403050607081 has a
        // single digit behind the second 08, reads as .1 s and is shown as 100000000. With
        // YYYYMMDDhh, 20240305060 has one digit too many; it keeps the hour 06 and is warned of.
        const char* begin;
        const char16_t* pattern;
        const char* dumped;
        bool warned;
    } more[] = {
        {"202403050607", u"YYYYMMDDhhmmssffffff", "20240305060700000000000", false},
        {"2024030506071", u"YYYYMMDDhhmmssffffff", "20240305060700000000000", true},
        {"202403050607081", u"YYYYMMDDhhmmssffffff", "20240305060708100000000", false},
        // Digits behind a last fraction are more of it.
        {"2024030506070812345678", u"YYYYMMDDhhmmssffffff", "20240305060708123456780", false},
        {"2024030506070812345678x", u"YYYYMMDDhhmmssffffff", "20240305060708123456780", true},
        {"20240305060708123x", u"YYYYMMDDhhmmssfff", "20240305060708123000000", true},
        {"20240305060", u"YYYYMMDDhh", "20240305060000000000000", true},
        {"2024", u"YYYYMM", "20240101000000000000000", false},
        {"2024", u"YYYY-MM", "20240101000000000000000", false},
        {"2024-03", u"YYYY-MM-DD", "20240301000000000000000", false},
        {"202400", u"YYYYMM", "20240101000000000000000", true},
        {"2024-00", u"YYYY-MM", "20240101000000000000000", true},
        {"2024-03-00", u"YYYY-MM-DD", "20240301000000000000000", true},
    };
    for (const auto& [begin, pattern, dumped, warned] : more) {
        const auto [log, read] = LoadBegin(begin, {u"timeformat=" + StringBase(pattern)});
        EXPECT_EQ(read, dumped) << begin << " " << Utf8(pattern);
        const std::string warning = "Warning: Attribute 'Measurement.Begin': the time format '" + Utf8(pattern) +
                                    "' cannot read '" + begin + "'\n";
        // Only the line about the start is counted, as many of these patterns do not fit the times
        // of the column and bring warnings of their own.
        EXPECT_EQ(Count(log, warning), warned ? 1u : 0u) << begin << " " << Utf8(pattern) << "\n" << log;
    }
}

TEST_F(ValueTextTest, ATimeTextThatLosesDigitsOrADayIsWarnedOf)
{
    // A text may use another separator than the pattern, so 2024/03/05 fits YYYY-MM-DD. A surplus
    // day is carried: 2024-02-30 is one day past the 29th and becomes 2024-03-01. Fields that the
    // pattern lacks come out as year 0, month 1 and day 1, as in the rows with hh:mm:ss.
    const struct {
        const char* begin;
        const char16_t* pattern;
        const char* dumped;
        bool warned;
    } cases[] = {
        // Fields beyond a pattern read at its separators.
        {"2024-03-05T10:20", u"YYYY-MM-DD", "20240305000000000000000", true},
        {"10:20:30:40", u"hh:mm:ss", "00000101102030000000000", true},
        {"2024-03-05", u"YYYY-MM-DD", "20240305000000000000000", false},
        {"10:20:30", u"hh:mm:ss", "00000101102030000000000", false},
        {"2024/03/05", u"YYYY-MM-DD", "20240305000000000000000", false},
        // Days that their months lack, which run on into the next; year 0 has no leap day.
        {"2024-02-30", u"YYYY-MM-DD", "20240301000000000000000", true},
        {"2023-02-29", u"YYYY-MM-DD", "20230301000000000000000", true},
        {"2024-04-31", u"YYYY-MM-DD", "20240501000000000000000", true},
        {"00000229", u"YYYYMMDDhhmmssffffff", "00000301000000000000000", true},
        {"20240229", u"YYYYMMDDhhmmssffffff", "20240229000000000000000", false},
        {"2024-12-31", u"YYYY-MM-DD", "20241231000000000000000", false},
        {"1900-02-29", u"YYYY-MM-DD", "19000301000000000000000", true},
        {"2000-02-29", u"YYYY-MM-DD", "20000229000000000000000", false},
    };
    for (const auto& [begin, pattern, dumped, warned] : cases) {
        const auto [log, read] = LoadBegin(begin, {u"timeformat=" + StringBase(pattern)});
        EXPECT_EQ(read, dumped) << begin << " " << Utf8(pattern);
        const std::string line = "Warning: Attribute 'Measurement.Begin': the time format '" + Utf8(pattern) +
                                 "' cannot read '" + begin + "'\n";
        EXPECT_EQ(Count(log, line), warned ? 1u : 0u) << begin << " " << Utf8(pattern) << "\n" << log;
        // The count above proves the exact wording; this one proves that nothing else was logged
        // about the attribute, which matters most for the rows without a warning.
        EXPECT_EQ(Count(log, "'Measurement.Begin'"), warned ? 1u : 0u) << begin << " " << Utf8(pattern);
    }
}

TEST_F(ValueTextTest, ASpanOfMoreSecondsThan32BitsHoldIsWarnedOfAsTooLong)
{
    // 24,855 days and 3:14:07 are 2^31 - 1 seconds.
    const std::string tooLong = "' as a span that is too long: of more than 2147483647 seconds\n";
    const std::string unread = "cannot read '";
    const struct {
        // A pattern with days but no year or month counts whole days from 0000-01-01. Day 24855 is
        // 0068-01-20: 68 years of 365 days and 16 leap days make 24836, and 19 days remain after 1
        // January. The value is still read past the limit, so the rows with a warning about the
        // length have a date to compare too.
        const char* begin;
        const char16_t* pattern;
        /// Empty for none.
        std::string warning;
        // Null where the value is not compared, as in the row whose text the pattern cannot read.
        const char* dumped;
    } cases[] = {
        {"24855 03:14:07", u"DD hh:mm:ss", "", "00680120031407000000000"},
        {"24855 03:14:08", u"DD hh:mm:ss", "reads '24855 03:14:08" + tooLong, "00680120031408000000000"},
        {"24856 00:00:00", u"DD hh:mm:ss", "reads '24856 00:00:00" + tooLong, "00680121000000000000000"},
        {"99999235959", u"DDDDDhhmmss", "reads '99999235959" + tooLong, "02731016235959000000000"},
        // Leading zeros change neither the span nor what is wrong with it.
        {"024856 00:00:00", u"DD hh:mm:ss", "reads '024856 00:00:00" + tooLong, "00680121000000000000000"},
        {"0024856 0:0:0", u"DD hh:mm:ss", "reads '0024856 0:0:0" + tooLong, "00680121000000000000000"},
        {"024855 03:14:07", u"DD hh:mm:ss", "", "00680120031407000000000"},
        // A day of more digits than its field reads.
        {"20260312093000", u"DD hh:mm:ss", unread + "20260312093000'\n", nullptr},
    };
    for (const auto& [begin, pattern, warning, dumped] : cases) {
        const auto [log, read] = LoadBegin(begin, {u"timeformat=" + StringBase(pattern)});
        // The row's text starts with the verb, "reads" or "cannot read", because the message has
        // the same beginning for both kinds of warning.
        const std::string line = warning.empty() ? std::string()
                                                 : "Warning: Attribute 'Measurement.Begin': the time format '" +
                                                       Utf8(pattern) + "' " + warning;
        EXPECT_EQ(Count(log, "Attribute 'Measurement.Begin'"), warning.empty() ? 0u : 1u) << begin << "\n" << log;
        if (!warning.empty()) {
            EXPECT_THAT(log, HasSubstr(line)) << begin;
        }
        if (dumped) {
            EXPECT_EQ(read, dumped) << begin;
        }
    }
    // A standard time that the pattern reads as a day of the span.
    const auto [log, times] = LoadWithTimeFormat(u"DD.MM.YYYY hh:mm");
    // The pattern contains a blank, and the message quotes both times of the column together; for
    // YYYY-MM-DD_hh:mm, which has none, it quotes the first time alone.
    EXPECT_EQ(log, "Warning: Attribute 'Measurement.Begin': the time format 'DD.MM.YYYY hh:mm' cannot read "
                   "'20260312093000'\n"
                   "Warning: Attribute 'Column.Values': the time format 'DD.MM.YYYY hh:mm' cannot read "
                   "'20260312093000 20260312093030'\n");
}

TEST_F(ValueTextTest, ATimeWhoseFractionCarriesItPastTheYear9999IsWarnedOf)
{
    // Sixteen nines behind the point count as a full second, so 9999-12-31T23:59:59 moves on to
    // the year 10000. The seven nines of the third row and the six of 99991231235959999999 stay
    // below it.
    const std::string nines(16, '9');
    const struct {
        std::string begin;
        const char16_t* pattern;
        bool warned;
    } cases[] = {
        {"9999-12-31T23:59:59." + nines, u"YYYY-MM-DDThh:mm:ss.ffffff", true},
        {"9999-12-31T23:59:59." + nines + "99", u"YYYY-MM-DDThh:mm:ss.ffffff", true},
        {"9999-12-31T23:59:59.9999999", u"YYYY-MM-DDThh:mm:ss.ffffff", false},
        {"99991231235959" + nines + "999", u"YYYYMMDDhhmmssffffff", true},
        {"99991231235959." + nines, u"YYYYMMDDhhmmss.ffffff", true},
        {"99991231235959999999", u"YYYYMMDDhhmmssffffff", false},
        // A pattern without a year writes any.
        {"23:59:59." + nines + "99", u"hh:mm:ss.ffffff", false},
    };
    for (const auto& [begin, pattern, warned] : cases) {
        const auto [log, read] = LoadBegin(begin, {u"timeformat=" + StringBase(pattern)});
        // This warning quotes the text but no time format: the pattern could read the text, and it
        // is the resulting time that lies out of range.
        const std::string line =
            "Warning: Attribute 'Measurement.Begin': the time '" + begin + "' lies beyond the years -9999 to 9999\n";
        EXPECT_EQ(Count(log, line), warned ? 1u : 0u) << begin << " " << Utf8(pattern) << "\n" << log;
        EXPECT_EQ(Count(log, "'Measurement.Begin'"), warned ? 1u : 0u) << begin << " " << Utf8(pattern);
    }
}

TEST_F(ValueTextTest, ATimeThatATFClassicAndPhysicalFilesCannotHoldIsWarnedOf)
{
    const struct {
        // The minus sign takes one of the four places of YYYY, so -9990101000000 is the year -999,
        // then 01, 01 and 000000. The warning writes that year as -0999, with the sign in front of
        // four digits.
        std::string begin;
        const char16_t* pattern;
        /// The time, as a file that holds it in another text names it too; empty where it is not warned of.
        std::string named;
    } cases[] = {
        {"-0011231000000000000", u"YYYYMMDDhhmmssffffff", "-0001-12-31T00:00:00"},
        {"-9990101000000", u"YYYYMMDDhhmmss", "-0999-01-01T00:00:00"},
        // The fraction carries it into the year 0.
        {"-0011231235959" + std::string(16, '9'), u"YYYYMMDDhhmmssffffff", ""},
        {"0000-01-01T00:00:00", u"YYYY-MM-DDThh:mm:ss", ""},
        {"9999-12-31T23:59:59", u"YYYY-MM-DDThh:mm:ss", ""},
    };
    for (const auto& [begin, pattern, named] : cases) {
        const auto [log, read] = LoadBegin(begin, {u"timeformat=" + StringBase(pattern)});
        const std::string line = "Warning: Attribute 'Measurement.Begin': the time " + named +
                                 " lies beyond the years 0 to 9999 of ATF classic and ISO 10303-21\n";
        EXPECT_EQ(Count(log, line), named.empty() ? 0u : 1u) << begin << "\n" << log;
        // Rows without a warning must leave no line about the attribute, so this count does not
        // depend on the wording above.
        EXPECT_EQ(Count(log, "'Measurement.Begin'"), named.empty() ? 0u : 1u) << begin;
    }
    // A list in a single value is dropped whole, so a time in it is no time that a save would meet.
    const auto [log, read] = LoadBegin("-9990101000000 20240101000000", {u"timeformat=YYYYMMDDhhmmss"});
    EXPECT_THAT(log, HasSubstr("is scalar but contains"));
    EXPECT_THAT(log, Not(HasSubstr("of ATF classic and ISO 10303-21"))) << log;

    // A column keeps all its times, although its own attribute refers to one sequence.
    std::string text = folder.Read("engine.atfx");
    // The blank at the end ties the match to the first time of a list, so the times after it stay
    // as they are.
    const std::string times = "<A_TIMESTRING>20260312093000 ";
    folder.Write("column.atfx", text.replace(text.find(times), times.size(), "<A_TIMESTRING>-9990101000000 "));
    // The loaded model is dropped at once; the load is needed only for the log it writes.
    Load("column.atfx", {u"timeformat=YYYYMMDDhhmmss"});
    EXPECT_EQ(Count(LogText(folder, "column.atfx.log"), "Warning: Attribute 'Column.Values': the time "
                                                        "-0999-01-01T00:00:00 lies beyond the years 0 to 9999 of "
                                                        "ATF classic and ISO 10303-21\n"),
              1u);
}

TEST_F(ValueTextTest, ATimeIsShownAsItIsSaved)
{
    // The dump and the saved file have to show the same digits. Nine digits of fraction are shown,
    // and the rest is cut and not rounded: .9999999996 gives 999999999. Sixteen nines, however,
    // already read as the next second, which here is midnight of 2024-03-01.
    const struct {
        std::string begin;
        const char* shown;
    } cases[] = {
        {"2024-02-29T23:59:59." + std::string(16, '9'), "20240301000000000000000"},
        {"2024-02-29T23:59:59." + std::string(18, '9'), "20240301000000000000000"},
        {"2024-02-29T23:59:59.999999999", "20240229235959999999999"},
        {"2024-02-29T23:59:59.9999999996", "20240229235959999999999"},
    };
    // Without the column of times, which the pattern cannot read.
    Shell("sed -i 's|<A_TIMESTRING>[^<]*<|<A_TIMESTRING><|' engine.atfx");
    for (const auto& [begin, shown] : cases) {
        SCOPED_TRACE(begin);
        std::string text = folder.Read("engine.atfx");
        const std::string original = "<Begin>20260312093000</Begin>";
        folder.Write("shown.atfx", text.replace(text.find(original), original.size(), "<Begin>" + begin + "</Begin>"));
        // The blank in front separates the option from the file names it is appended to.
        const std::string option = " timeformat=YYYY-MM-DDThh:mm:ss.ffffff";
        EXPECT_THAT(Tavhost("dump shown.atfx" + option).output,
                    HasSubstr("\"Begin\":[\"" + std::string(shown) + "\"]"));
        // The file is read only if the conversion succeeded, so a failure here is not reported as
        // a wrong time.
        ASSERT_EQ(Tavhost("convert shown.atfx shown.atf" + option).exitCode, 0);
        EXPECT_THAT(folder.Read("shown.atf"), HasSubstr("Begin = \"" + std::string(shown) + "\""));
    }
}

TEST_F(ValueTextTest, AnInstanceAttributeIsWarnedOfByItsOwnName)
{
    std::string text = folder.Read("engine.atfx");
    const std::string bench = "<inst_attr_asciistring name=\"Bench\">Cell 4</inst_attr_asciistring>";
    // The new attributes go behind the existing one, inside the same list of instance attributes,
    // so several names share one parent element.
    text.replace(text.find(bench), bench.size(),
                 bench + "<inst_attr_time name=\"Started\">20260312093000</inst_attr_time>"
                         "<inst_attr_time name=\"Stopped\">20260312100000</inst_attr_time>");
    folder.Write("engine.atfx", text);
    const auto [log, times] = LoadWithTimeFormat(u"YYYY-MM-DD_hh:mm");
    // Four warnings: the start, the column and the two new attributes. Each instance attribute
    // counts as an attribute of its own, although both quote the same pattern.
    EXPECT_EQ(Count(log, "Warning: "), 4u) << log;
    EXPECT_THAT(log, HasSubstr("Warning: Attribute 'Measurement.Started': the time format 'YYYY-MM-DD_hh:mm' cannot "
                               "read '20260312093000'\n"));
    EXPECT_THAT(log, HasSubstr("'Measurement.Stopped'"));
    // That is the element around the attributes in the file, which must not take the place of
    // their names.
    EXPECT_THAT(log, Not(HasSubstr("instance_attributes")));
}

TEST_F(ValueTextTest, ATimeFormatThatFitsIsNotWarnedOf)
{
    // The example's times have fourteen digits, so the first pattern matches them to the end, and
    // the second shows that the fraction may be missing.
    for (const char16_t* pattern : {u"YYYYMMDDhhmmss", u"YYYYMMDDhhmmssffffff"}) {
        const auto [log, times] = LoadWithTimeFormat(pattern);
        EXPECT_EQ(log, "") << Utf8(pattern);
        EXPECT_EQ(times, "2 0 0 ") << Utf8(pattern);
        std::filesystem::remove(folder.Path("engine.atfx.log"));
    }
}

/// A time of the fields, which need not fit 16 bits.
ToTimeKx TimeOf(int32_t year, int32_t month, int32_t day, int32_t hour = 0, double fraction = 0.0)
{
    ToTimeKx time;
    // The two zeros are the minute and the second; a test varies only the hour and the fraction
    // below it.
    time.SetDateTime(year, month, day, hour, 0, 0, fraction);
    return time;
}

// A save is judged by what a new load of the file gives, together with the status. Successful
// saves change the example in place, so later steps of a test work on the file that an earlier one
// left.
class SavedTimeTest : public ValueTextTest {
protected:
    /// Without the column of times, which other time formats cannot read.
    void SetUp() override
    {
        // The example has to be copied before the command below can edit it.
        ValueTextTest::SetUp();
        Shell("sed -i 's|<A_TIMESTRING>[^<]*<|<A_TIMESTRING><|' engine.atfx");
    }

    /// Sets the start of the measurement, saves over the example with the time format, and answers the status of the
    /// save; `read` is then what loading the example gives.
    ToIntMsgKx SaveBegin(const ValueSequence& begin, const StringBase& pattern, ToTimeKx& read)
    {
        return SaveTime({"engine.atfx", u"Measurement", u"Begin"}, begin, {u"timeformat=" + pattern}, read);
    }

    struct TimeAttribute {
        const char* file;
        const char16_t* entity;
        const char16_t* attribute;
    };

    /// Sets the time attribute of the first instance, saves over the file, and answers the status of the save; `read`
    /// is then what loading the file gives.
    ToIntMsgKx SaveTime(const TimeAttribute& where, const ValueSequence& time, const std::vector<StringBase>& options,
                        ToTimeKx& read)
    {
        // The same options serve both loads, and so the pattern that writes the time is also the
        // one that reads it back.
        const auto file = Load(where.file, options);
        IEntityKx& entity = *file->model().GetEntity(where.entity);
        IAttributeKx& attribute = *entity.GetAttributeByName(where.attribute);
        file->SetValues(file->Instances(entity).at(0), attribute, time);
        const ToIntMsgKx status = file->Try(&Plugin::SaveModel, &file->model(), nullptr, SaveMode::Write);
        // The file is opened anew because `file` still holds the value set above, whether or not
        // it reached the disk. After a failed save, `read` is therefore the time the file had
        // before.
        const auto again = Load(where.file, options);
        read = Elements<ToTimeKx>(again->Values(again->Instances(entity).at(0), attribute)).at(0);
        return status;
    }
};

TEST_F(SavedTimeTest, ASavedTimeReadsBackAsItselfOrTheSaveFailsWithTheReason)
{
    // This is the pattern that applies without the option, given here in full because the messages
    // of failed saves quote it.
    constexpr char16_t kDefault[] = u"YYYYMMDDhhmmssffffff";
    constexpr char16_t kIso[] = u"YYYY-MM-DD_hh:mm:ss";
    constexpr char16_t kLongFraction[] = u"YYYYMMDDhhmmssfffffffffffffffffff";
    constexpr char kBeyond[] = "lies beyond the years -9999 to 9999";
    const struct {
        // Either a time or a double. A double is converted before the comparison: 63871763200 s
        // are 739256 days and 44800 s, which is 2024-01-07T12:26:40.
        ValueSequence time;
        const char16_t* pattern;
        /// Empty where the time reads back.
        std::string reason;
        /// What it reads back as where the pattern leaves fields out.
        std::optional<ToTimeKx> back = std::nullopt;
    } cases[] = {
        {Sequence({TimeOf(2024, 3, 5, 10, 0.25)}), kDefault, ""},
        // More digits of the fraction than a reader keeps, and a fraction of a single unit of a time.
        {Sequence({TimeOf(2024, 3, 5, 10, 0.12276154575699988)}), kLongFraction, ""},
        {Sequence({TimeOf(2024, 3, 5, 10, 0x1p-64)}), kLongFraction, ""},
        // A text that leaves the day 0 reads as day 1.
        {Sequence({TimeOf(2026, 3, 1)}), u"YYYY-MM - DD", ""},
        // The year is not written, so any will do.
        {Sequence({TimeOf(20'000, 1, 1, 10)}), u"hh:mm:ss", "", TimeOf(0, 1, 1, 10)},
        {Sequence({TimeOf(2024, 3, 5, 10)}), u"hh:mm:ss", "", TimeOf(0, 1, 1, 10)},
        // Year 0 has no leap day.
        {Sequence({TimeOf(2024, 2, 29)}), u"MM-DD", "writes the time 2024-02-29T00:00:00 as '02-29', which it reads"},
        // Without a year and a month, the day counts the days of a span, and is written so.
        {Sequence({TimeOf(0, 1, 2, 10)}), u"DD hh:mm", ""},
        {Sequence({TimeOf(2024, 3, 5, 10)}), u"DD.MM.YYYY hh:mm:ss", ""},
        // Literal text before the first field is written where the reader has a place for it.
        {Sequence({TimeOf(2024, 3, 5)}), u"xYYYYMMDD", ""},
        {Sequence({TimeOf(2024, 3, 5, 10)}), u"T hh:mmxYYYYMMDD", ""},
        {Sequence({TimeOf(2024, 3, 5)}), u"xMM", "", TimeOf(0, 3, 1)},
        // A date that no span reaches keeps its day of the month.
        {Sequence({TimeOf(2024, 3, 5)}), u"at D", "", TimeOf(0, 1, 5)},
        {Sequence({TimeOf(0, 1, 1)}), kIso, ""},
        {Sequence({TimeOf(9999, 12, 31, 23, 0.5)}), kDefault, ""},
        {Sequence({TimeOf(-1, 12, 31, 23)}), kDefault, ""},
        {Sequence({TimeOf(-999, 1, 1)}), kDefault, ""},
        {Sequence({63'871'763'200.0}), kDefault, ""},
        // The sign takes a place of the year, or is read as a separator.
        {Sequence({TimeOf(-1000, 1, 1)}), kDefault,
         "the time format 'YYYYMMDDhhmmssffffff' writes the time -1000-01-01T00:00:00 as '-10000101000000000000', "
         "which it reads as another time"},
        {Sequence({TimeOf(-1, 12, 31, 23)}), kIso,
         "the time format 'YYYY-MM-DD_hh:mm:ss' writes the time -0001-12-31T23:00:00 as '-001-12-31_23:00:00', which "
         "it reads as another time"},
        {Sequence({TimeOf(2024, 3, 5)}), u"YYMMDD", "writes the time 2024-03-05T00:00:00 as '20240305'"},
        {Sequence({TimeOf(10'000, 1, 1)}), kDefault, kBeyond},
        {Sequence({TimeOf(99'999, 1, 1)}), kDefault, kBeyond},
        {Sequence({TimeOf(-10'000, 12, 31)}), kIso, kBeyond},
        // A double is a count of seconds from 0000-01-01.
        {Sequence({1e15}), kDefault, kBeyond},
    };
    for (const auto& [written, pattern, reason, back] : cases) {
        // Read for each row, since a row that succeeds rewrites the file and a row that fails has
        // to be compared with what the last success left.
        const std::string before = folder.Read("engine.atfx");
        ToTimeKx read;
        const ToIntMsgKx status = SaveBegin(written, pattern, read);
        if (reason.empty()) {
            EXPECT_EQ(status, cErrCodeKx::Ok) << Utf8(status.GetMessage());
            const ToTimeKx saved = written.GetType() == DataTypeCode::Time
                                       ? written.Elements<ToTimeKx>()[0]
                                       : ToTimeKx::FromCalendarSeconds(written.Elements<double>()[0]);
            // Where the pattern leaves fields out, the row names the expected time: 2024-03-05
            // 10:00 saved with hh:mm:ss keeps only the hour and reads as 0000-01-01 10:00.
            // Otherwise the time has to come back exactly, fraction included.
            EXPECT_EQ(read, back.value_or(saved)) << Utf8(pattern) << " " << AsamDate(saved);
            continue;
        }
        EXPECT_EQ(status, cErrCodeKx::Failed);
        // The message names the attribute, the entity, the instance's name and its id, and then
        // the reason, so a user can find the value in the file.
        EXPECT_THAT(Utf8(status.GetMessage()),
                    AllOf(HasSubstr("Cannot save the attribute 'Begin' of Measurement \"Full-load curve\" (id 2): "),
                          HasSubstr(reason)));
        // A save that fails must leave the file on disk as it was, although it was told to write
        // over it.
        EXPECT_EQ(folder.Read("engine.atfx"), before) << reason;
    }
    // Lists hold it where they have no value. Where the pattern has no month, the day counts the days of a span.
    for (const char16_t* pattern : {kIso, kDefault, u"DD hh:mm", u"YYYY DD", u"hh:mm:ss", u"MM-DD"}) {
        // Whatever the pattern keeps, the text reads back as second 0, that is 0000-01-01 00:00.
        ToTimeKx read;
        EXPECT_EQ(SaveBegin(Sequence({ToTimeKx::NotSet()}), pattern, read), cErrCodeKx::Ok);
        EXPECT_EQ(read, ToTimeKx::FromCalendarSeconds(0.0))
            << "a time that is not set is written as what it breaks down as: " << Utf8(pattern);
    }
}

TEST_F(SavedTimeTest, ATimeThatIsNotSetStaysNotSetUnderAnyPattern)
{
    // The zero span reads as the time that stands for none, which an ATF classic save writes as no time.
    for (const char16_t* pattern : {u"YYYYMMDDhhmmssffffff", u"DD hh:mm", u"D", u"hh:mm", u"DDhhmm", u"YYYY DD hh"}) {
        SCOPED_TRACE(Utf8(pattern));
        ToTimeKx read;
        EXPECT_EQ(SaveBegin(Sequence({ToTimeKx::NotSet()}), pattern, read), cErrCodeKx::Ok);
        // The reload needs the pattern of the save. ATF classic then tells the two meanings apart,
        // for a time that counts as none is written there as an empty text and not as a row of
        // zeros.
        SaveAs(*Load("engine.atfx", {u"timeformat=" + StringBase(pattern)}), "again.atf");
        EXPECT_THAT(folder.Read("again.atf"), HasSubstr("Begin = \"\";"));
    }
}

TEST_F(SavedTimeTest, ATimeInATFClassicOrAPhysicalFileReadsBackAsItselfOrTheSaveFailsWithTheReason)
{
    const struct {
        TimeAttribute where;
        // The two formats report the same fault with different codes, so each file brings its own.
        cErrCodeKx failure;
        std::string named;
    } files[] = {
        {{"engine.atf", u"Measurement", u"Begin"},
         cErrCodeKx::CannotOpenFile,
         "Cannot save the attribute 'Begin' of Measurement \"Full-load curve\" (id 2): "},
        {{"brakes.stp", u"test_run", u"started"},
         cErrCodeKx::WriteFailed,
         "Cannot save the attribute 'started' of test_run \"Fade, dry\" (id 2): "},
    };
    const struct {
        // No time format is given in this test, so the range of years alone decides. The minimum
        // is second 0 of 0000-01-01, which is -60084288000 s from 1904-01-01; the double -1.0 lies
        // one second before it, hence -60084288001 in the message.
        ValueSequence time;
        /// Empty where the time reads back.
        std::string reason;
    } cases[] = {
        {Sequence({TimeOf(2024, 3, 5, 10, 0.25)}), ""},
        {Sequence({TimeOf(0, 1, 1, 10)}), ""},
        // The time that a text which is no time reads as.
        {Sequence({TimeOf(0, 1, 1)}), ""},
        {Sequence({TimeOf(9999, 12, 31, 23, 0.999'999'999'7)}), ""},
        {Sequence({TimeOf(1903, 12, 31, 23, 0.75)}), ""},
        // The year has four digits, and a sign would be read as one of them.
        {Sequence({TimeOf(-1, 12, 31, 23)}),
         "the time -60084291600 s from 1904-01-01 lies beyond the years 0 to 9999."},
        {Sequence({TimeOf(-44, 3, 15)}), "lies beyond the years 0 to 9999."},
        {Sequence({TimeOf(10'000, 1, 1)}), "lies beyond the years 0 to 9999."},
        // 16 bits of the year would be 4464.
        {Sequence({TimeOf(70'000, 1, 1)}), "lies beyond the years 0 to 9999."},
        // A double is a count of seconds from 0000-01-01.
        {Sequence({-1.0}), "the time -60084288001 s from 1904-01-01 lies beyond the years 0 to 9999."},
        {Sequence({1e15}), "lies beyond the years 0 to 9999."},
    };
    for (const auto& [where, failure, named] : files) {
        for (const auto& [written, reason] : cases) {
            const std::string before = folder.Read(where.file);
            ToTimeKx read;
            const ToIntMsgKx status = SaveTime(where, written, {}, read);
            const ToTimeKx saved = written.GetType() == DataTypeCode::Time
                                       ? written.Elements<ToTimeKx>()[0]
                                       : ToTimeKx::FromCalendarSeconds(written.Elements<double>()[0]);
            if (reason.empty()) {
                EXPECT_EQ(status, cErrCodeKx::Ok) << Utf8(status.GetMessage());
                // The whole seconds must agree exactly. For the fraction .9999999997 this shows
                // that the writer does not round up, which would carry 9999-12-31 23:00:00 on by a
                // second.
                EXPECT_EQ(read.GetSecondsField(), saved.GetSecondsField()) << where.file << " " << AsamDate(saved);
                // The fraction may differ by less than a nanosecond: .9999999997 cut to nine
                // digits is off by 0.7e-9.
                EXPECT_NEAR(read.GetFractionOfSecond(), saved.GetFractionOfSecond(), 1e-9) << where.file;
                continue;
            }
            EXPECT_EQ(status, failure) << where.file << " " << reason;
            EXPECT_THAT(Utf8(status.GetMessage()), AllOf(HasSubstr(named), HasSubstr(reason))) << where.file;
            EXPECT_EQ(folder.Read(where.file), before) << where.file << " " << reason;
        }
        // Lists hold it where they have no value, and it is written as what it breaks down as.
        ToTimeKx read;
        EXPECT_EQ(SaveTime(where, Sequence({ToTimeKx::NotSet()}), {}, read), cErrCodeKx::Ok) << where.file;
        // ATF classic writes 23 digits in double quotes, the physical file 14 digits in single
        // quotes. Either match will do, since the loop runs over both formats.
        EXPECT_THAT(folder.Read(where.file),
                    AnyOf(HasSubstr("\"00000101000000000000000\""), HasSubstr("'00000101000000'")));
    }
}

TEST_F(SavedTimeTest, ATimeBeyondTheYear9999InATFClassicOrAPhysicalFileIsLoggedAtLoad)
{
    const struct {
        const char* file;
        // The text of the time without its quotes. The replacement below searches for it with
        // them, so that only a complete quoted text is found.
        std::string original;
        std::string quote;
        std::string attribute;
    } files[] = {
        {"engine.atf", "20260312093000", "\"", "Measurement.Begin"},
        {"brakes.stp", "20260312091500", "'", "test_run.started"},
    };
    // The fields are not checked, so a day 32 or a second 60 runs on into the next year; in ATF classic a month
    // beyond 12 does too, where a physical file reads it as January.
    const struct {
        std::string time;
        bool logged;
        // Follows `logged` unless a row gives a third value. Only 99999999 does: ATF classic
        // carries month 99 past the year 9999, while the physical file takes January and day 99,
        // which is 9999-04-09.
        bool loggedInAtf = logged;
    } texts[] = {{"99991232", true},        {"99991231235960", true},  {"99991231240000", true},
                 {"99999999", false, true}, {"99991231235959", false}, {"abcd", false}};
    for (const auto& [file, original, quote, attribute] : files) {
        const std::string before = folder.Read(file);
        for (const auto& [time, loggedInStep, loggedInAtf] : texts) {
            // The binding calls the second member by the format it stands for here; the file's
            // ending picks which of the two applies.
            const bool logged = std::string_view(file).ends_with(".atf") ? loggedInAtf : loggedInStep;
            SCOPED_TRACE(std::string(file) + " " + time);
            std::string text = before;
            // The two added to the length are the quotes, which are replaced along with the text
            // and written again.
            text.replace(text.find(quote + original + quote), original.size() + 2, quote + time + quote);
            folder.Write(file, text);
            Load(file, {u"logfile=" + StringBase(folder.WidePath("plugin.log"))});
            // In the form of the other messages of the readers' logs.
            const std::string line =
                "*** Attribute " + attribute + ": the time '" + time + "' lies beyond the years 0 to 9999. ***";
            EXPECT_EQ(Count(folder.Read("plugin.log.readerlog"), line), logged ? 1u : 0u);
            // Counts the phrase on its own, so a second message in other words, or about another
            // attribute, would show up too.
            EXPECT_EQ(Count(folder.Read("plugin.log.readerlog"), "lies beyond"), logged ? 1u : 0u);
            std::filesystem::remove(folder.Path("plugin.log.readerlog"));
        }
    }
}

TEST_F(SavedTimeTest, AnATFClassicMonthBeyond12RunsOnIntoTheNextYear)
{
    const std::string original = "\"20260312093000\"";
    const std::string before = folder.Read("engine.atf");
    // Month 14 is February of the next year, so 20241415 gives 2025-02-15. Month 99 lies 98 months
    // after January, 8 years and 2 months, so 20249901 gives 2032-03-01. The day is carried after
    // the month: 20241332 is day 32 of January 2025, 1 February. Only 99991301 leaves the
    // four-digit years and is logged.
    const struct {
        const char* time;
        const char* dumped;
        bool logged;
    } cases[] = {
        {"20241301", "20250101000000000000000", false},       {"20241415", "20250215000000000000000", false},
        {"20242501102030", "20260101102030000000000", false}, {"20241332", "20250201000000000000000", false},
        {"20249901", "20320301000000000000000", false},       {"20241201", "20241201000000000000000", false},
        {"202413", "20250101000000000000000", false},         {"99991301", "100000101000000000000000", true},
    };
    for (const auto& [time, dumped, logged] : cases) {
        SCOPED_TRACE(time);
        // Each pass starts from the untouched text, because the loop overwrites engine.atf and the
        // original time would not be found a second time.
        std::string text = before;
        folder.Write("engine.atf", text.replace(text.find(original), original.size(), "\"" + std::string(time) + "\""));
        const std::string dump =
            DumpText(*Load("engine.atf", {u"logfile=" + StringBase(folder.WidePath("plugin.log"))}));
        if (dumped) {
            EXPECT_THAT(dump, HasSubstr("\"Begin\":[\"" + std::string(dumped) + "\"]"));
        }
        EXPECT_EQ(Count(folder.Read("plugin.log.readerlog"), "lies beyond"), logged ? 1u : 0u);
        std::filesystem::remove(folder.Path("plugin.log.readerlog"));
    }
}

TEST_F(SavedTimeTest, ADumpShowsATimeWhoseYearHasNoFourDigitsInFull)
{
    // The year takes at least four digits and grows when it needs more, with a minus sign in front
    // that takes none of the four places: -1 is shown as -0001 and 10000 as 10000. The 19 digits
    // of the other fields keep their width, so a text can be split from its end.
    const struct {
        ToTimeKx time;
        const char* shown;
    } cases[] = {
        {TimeOf(2024, 3, 5, 10, 0.25), "20240305100000250000000"},
        {TimeOf(9999, 12, 31, 23), "99991231230000000000000"},
        {TimeOf(0, 1, 1), "00000101000000000000000"},
        {ToTimeKx::NotSet(), "00000101000000000000000"},
        {TimeOf(10'000, 1, 1), "100000101000000000000000"},
        {TimeOf(12'024, 2, 29, 10, 0.5), "120240229100000500000000"},
        {TimeOf(2'000'000, 12, 31, 23), "20000001231230000000000000"},
        {TimeOf(-1, 12, 31, 23), "-00011231230000000000000"},
        {TimeOf(-400, 2, 29), "-04000229000000000000000"},
        {TimeOf(-401, 1, 1), "-04010101000000000000000"},
        {TimeOf(-12'345, 6, 7, 8), "-123450607080000000000000"},
    };
    for (const auto& [time, shown] : cases) {
        std::string text;
        AppendJson(text, time);
        EXPECT_EQ(text, "\"" + std::string(shown) + "\"");
    }
    // Far beyond what the 16 bits of a date's year hold, the fields still give the time.
    for (const int64_t seconds : {int64_t{1'000'000'000'000'000}, int64_t{-1'000'000'000'000'017}}) {
        std::string text;
        AppendJson(text, ToTimeKx::FromCalendarSeconds(static_cast<double>(seconds)));
        // Subtracts the closing quote and the 19 digits from the month to the last digit of the
        // fraction. A year of four digits gives a text of 25 characters with its quotes, so
        // `yearEnd` is 5 and the year is characters 1 to 4.
        const size_t yearEnd = text.size() - 1 - 19;
        const auto field = [&](size_t at) { return std::stoi(text.substr(yearEnd + at, 2)); };
        // The fields are turned back into seconds by a separate calculation, so no literal date is
        // needed. The year is read with its sign, and both counts are small enough for a double to
        // hold them exactly.
        EXPECT_EQ(Kestrix::DateToSeconds(std::stoi(text.substr(1, yearEnd - 1)), field(0), field(2), field(4), field(6),
                                         field(8)),
                  seconds)
            << text;
    }
}

TEST_F(SavedTimeTest, AFractionThatRoundsUpToAWholeSecondIsSavedAsTheNextSecond)
{
    // All but 2^-64 s of the seconds that begin at 2023-12-30 23:59:59 and at 9999-12-31 23:59:59.
    constexpr int64_t kSecond = 3'786'825'599;
    ToTimeKx last;
    last.SetDateTime(9999, 12, 31, 23, 59, 59, 0.0);
    // The first word is the fraction in units of 2^-64 s, here with all bits set, and the second
    // word holds the whole seconds.
    const ToTimeKx early(ov::qkt::Fixed128{~uint64_t{0}, kSecond});
    const ToTimeKx late(ov::qkt::Fixed128{~uint64_t{0}, last.GetSecondsField()});
    const struct {
        TimeAttribute where;
        std::vector<StringBase> options;
    } files[] = {
        {{"engine.atfx", u"Measurement", u"Begin"}, {}},
        {{"engine.atfx", u"Measurement", u"Begin"}, {u"timeformat=YYYY-MM-DD_hh:mm:ss"}},
        {{"engine.atf", u"Measurement", u"Begin"}, {}},
        {{"brakes.stp", u"test_run", u"started"}, {}},
    };
    for (const auto& [where, options] : files) {
        SCOPED_TRACE(where.file + (options.empty() ? std::string() : " " + Utf8(options[0])));
        ToTimeKx read;
        const ToIntMsgKx status = SaveTime(where, Sequence({early}), options, read);
        EXPECT_EQ(status, cErrCodeKx::Ok) << Utf8(status.GetMessage());
        // The expected time has a fraction of 0. The pattern without a fraction must give the
        // same, so the carry has to happen before the fields are written and not be lost with the
        // fraction.
        EXPECT_EQ(read, ToTimeKx(ov::qkt::Fixed128::FromInteger(kSecond + 1))) << AsamDate(read);
        // The next second lies in the year 10000.
        const std::string before = folder.Read(where.file);
        // The time read back is of no interest here; the message and the unchanged file below
        // decide.
        EXPECT_THAT(Utf8(SaveTime(where, Sequence({late}), options, read).GetMessage()),
                    HasSubstr("lies beyond the years"));
        EXPECT_TRUE(folder.Read(where.file) == before);
    }
}

TEST_F(ValueTextTest, ATimeSavedFromATFClassicLoadsAgainWithoutAWarning)
{
    // ATF classic holds nanoseconds; a pattern writes its fraction with one digit more where that digit is not 0.
    const struct {
        // With six f, .123456789 is rounded to seven digits and loads as .1234568, while
        // .123456049 gives .1234560, whose last digit is dropped. The rounding does not carry into
        // the second: .999999999 stays at .9999999. Two f leave .123 and three leave .1235.
        const char* begin;
        const char16_t* pattern;
        const char* loaded;
    } cases[] = {
        {"20240305102030123456789", u"YYYYMMDDhhmmssffffff", "20240305102030123456800"},
        {"20240305102030123456049", u"YYYYMMDDhhmmssffffff", "20240305102030123456000"},
        {"20240305102030999999999", u"YYYYMMDDhhmmssffffff", "20240305102030999999900"},
        {"20240305102030123456789", u"YYYYMMDDhhmmssfff", "20240305102030123500000"},
        {"20240305102030123456789", u"YYYYMMDDhhmmss.ff", "20240305102030123000000"},
        {"20240305102030123456789", u"YYYYMMDDThhmmssfffffffff", "20240305102030123456789"},
        {"20240305102030123456789", u"YYYY-MM-DDThh:mm:ss.ffffff", "20240305102030123456800"},
        {"20240305102030123456789", u"DD.MM.YYYY hh:mm:ss.ff", "20240305102030123000000"},
    };
    const std::string original = "Begin = \"20260312093000\"";
    const std::string text = folder.Read("engine.atf");
    for (const auto& [begin, pattern, loaded] : cases) {
        SCOPED_TRACE(begin + (" " + Utf8(pattern)));
        std::string edited = text;
        folder.Write("begin.atf",
                     edited.replace(edited.find(original), original.size(), "Begin = \"" + std::string(begin) + "\""));
        // The option stands in single quotes because one of the patterns contains a blank, at
        // which the shell would split it.
        ASSERT_EQ(Tavhost("convert begin.atf begin.atfx 'timeformat=" + Utf8(pattern) + "'").exitCode, 0);
        const std::string dump = DumpText(*Load("begin.atfx", {u"timeformat=" + StringBase(pattern)}));
        EXPECT_THAT(dump, HasSubstr("\"Begin\":[\"" + std::string(loaded) + "\"]"));
        // An empty log covers the whole converted file, so the times of the column have to fit the
        // pattern as well.
        EXPECT_EQ(LogText(folder, "begin.atfx.log"), "");
        std::filesystem::remove(folder.Path("begin.atfx.log"));
    }
}

TEST_F(ValueTextTest, AFailedSaveOfATimeNamesTheValueOfAListAndAnInstanceAttribute)
{
    // A year that the pattern reads as 2^31 - 1.
    const auto convert = [&] { return Tavhost("convert engine.atfx out.atfx timeformat=YYYY-MM-DD_hh:mm:ss"); };
    // The measurement's start is the first time to fail, although those of the column would fail
    // too. The steps below remove one cause after another to bring up the next.
    const ShellResult column = convert();
    EXPECT_EQ(column.exitCode, 1);
    EXPECT_THAT(column.errors,
                HasSubstr("Cannot save the attribute 'Begin' of Measurement \"Full-load curve\" (id 2)"));
    // The target must not exist after a failure, not even in part.
    EXPECT_FALSE(folder.Exists("out.atfx"));

    // With the start gone, the save gets as far as the column, whose message also gives the place
    // of the value, counted from 1.
    Shell("sed -i 's|<Begin>20260312093000</Begin>||' engine.atfx");
    EXPECT_THAT(convert().errors,
                HasSubstr("Cannot save the attribute 'Values' of Column \"Time\" (id 2): value 1, the time"));
    // The first time now has the form of the pattern, so the failure moves on to value 2.
    Shell("sed -i 's|20260312093000 20260312093030|2026-03-12_09:30:00 20260312093030|' engine.atfx");
    EXPECT_THAT(convert().errors, HasSubstr("'Values' of Column \"Time\" (id 2): value 2, the time"));

    Shell("sed -i 's|<A_TIMESTRING>[^<]*<|<A_TIMESTRING><|' engine.atfx");
    // In the replacement, & stands for the matched text, so the time attribute is added behind the
    // existing one. The column was emptied above, which leaves this as the only time that can
    // fail.
    Shell("sed -i 's|Cell 4</inst_attr_asciistring>|&<inst_attr_time name=\"Started\">20260312093000</inst_attr_time>|'"
          " engine.atfx");
    EXPECT_THAT(convert().errors,
                HasSubstr("Cannot save the attribute 'Started' of Measurement \"Full-load curve\" (id 2): the time"));
    EXPECT_FALSE(folder.Exists("out.atfx"));
}

TEST_F(ValueTextTest, AVerticalTabOrAFormFeedIsATokenOfItsOwn)
{
    // Only blanks, tabs and line ends separate; a token of other control characters reads as 0 and keeps its place.
    // A single value is refused where the text holds more than one.
    const struct {
        const char* text;
        const char* sequence;
        // Null where the single attributes D and F get no value. A token of control characters
        // alone counts as a value of its own, so even "&#xB; 5" holds two and is refused.
        const char* single;
    } cases[] = {
        {"&#xB; 5 6", "[0,5,6]", nullptr},
        {"&#xC; 5 6", "[0,5,6]", nullptr},
        {"1 &#xB; 2", "[1,0,2]", nullptr},
        {"&#xB; 5", "[0,5]", nullptr},
        {" &#xB;&#xC; -1.5 &#xB;", "[0,-1.5,0]", nullptr},
        {"&#xC;", "[0]", "[0]"},
        // The number reader steps over them within a token.
        {"&#xB;5 6", "[5,6]", nullptr},
        {"&#xB;-2.5e1 &#xC;.5", "[-25,0.5]", nullptr},
        {"&#xB;&#xC;7", "[7]", "[7]"},
        {"5&#xB; 6", "[5,6]", nullptr},
        {"1e&#xC;3 2", "[1,2]", nullptr},
        {"+&#xB;5 7", "[0,7]", nullptr},
    };
    // Captures the name and its list up to the first closing bracket. The quotes around the name
    // keep D from matching within DS or DC.
    const std::regex place(R"re("(values|DS|FS|C|DC|D|F)":(\[[^\]]*\]))re");
    for (const auto& [text, sequence, single] : cases) {
        SCOPED_TRACE(text);
        folder.Write("reals.atfx", RealsEverywhere(text));
        const std::string dump = DumpText(*Load("reals.atfx"));
        std::map<std::string, std::vector<std::string>> found;
        for (std::sregex_iterator at(dump.begin(), dump.end(), place), end; at != end; ++at)
            found[(*at)[1]].push_back((*at)[2]);
        const std::vector<std::string> one(1, sequence);
        // Six lists go by the name "values": those of the four columns and of the two instance
        // attributes.
        EXPECT_EQ(found["values"], std::vector<std::string>(6, sequence)) << dump;
        for (const char* name : {"DS", "FS", "C", "DC"})
            EXPECT_EQ(found[name], one) << name;
        // A refused value leaves no list in the dump at all, so the expectation is an empty vector
        // and not an empty list.
        const std::vector<std::string> set = single ? std::vector<std::string>(1, single) : std::vector<std::string>();
        EXPECT_EQ(found["D"], set);
        EXPECT_EQ(found["F"], set);
        const std::string log = LogText(folder, "reals.atfx.log");
        // Both D and F are single, and so a refused text is warned of twice.
        EXPECT_EQ(Count(log, "is scalar but contains a multiple values"), single ? 0u : 2u) << log;
        std::filesystem::remove(folder.Path("reals.atfx.log"));
    }
}

TEST_F(ValueTextTest, AFailedSaveAsATFClassicNamesTheValueOfAListAndAnInstanceAttribute)
{
    // ATFX holds years before 0, ATF classic none.
    const auto convert = [&] { return Tavhost("convert engine.atfx out.atf"); };
    // Read with the default pattern, the new text is the year -1, 12 March, 09:30:30. Only the
    // second time changes, so the message has to name value 2.
    Shell("sed -i 's|20260312093000 20260312093030|20260312093000 -0010312093030|' engine.atfx");
    const ShellResult column = convert();
    EXPECT_EQ(column.exitCode, 1);
    EXPECT_THAT(column.errors, HasSubstr("Cannot save the attribute 'Values' of Column \"Time\" (id 2): value 2, the "
                                         "time -60109741770 s from 1904-01-01 lies beyond the years 0 to 9999."));
    EXPECT_FALSE(folder.Exists("out.atf"));

    // Puts the column's time back in range, so that the instance attribute added next is the only
    // time left that the format cannot hold.
    Shell("sed -i 's|-0010312093030|20260312093030|' engine.atfx");
    Shell("sed -i 's|Cell 4</inst_attr_asciistring>|&<inst_attr_time name=\"Started\">-0010312093000</inst_attr_time>|'"
          " engine.atfx");
    EXPECT_THAT(convert().errors,
                HasSubstr("Cannot save the attribute 'Started' of Measurement \"Full-load curve\" (id 2): the time"));
    // Checked again after the second conversion, since either of the two could have left a file
    // behind.
    EXPECT_FALSE(folder.Exists("out.atf"));
}

} // namespace
} // namespace test
