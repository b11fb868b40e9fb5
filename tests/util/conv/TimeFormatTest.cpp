/*
 * Checks times written and read by a pattern of letters, and what the format reports about its
 * last reading. Tables of pattern, text and fields drive the tests; format turns fields into text
 * and parse turns text into fields, while foundFields and lostDigits describe the latest parse and
 * must be asked before the next one. Fractions get tests of their own, because a text must lead
 * back to the fraction that the host's time type holds, which is finer than a double near 1. A
 * compatibility format differs in rounding and in empty fields.
 */
#include "util/conv/TimeFormat.h"

#include "plugin/hosttypes/Time.h"
#include "support/Printers.h"

#include <vector>

namespace ov::util::conv {

// Stands outside the unnamed namespace, next to the type, so that the test library finds it by the
// argument's type and prints the fields in place of raw bytes.
void PrintTo(const TimeFields& t, std::ostream* out)
{
    *out << testing::PrintToString(std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second, t.fraction));
}

namespace {

using test::Utf8;

struct Case {
    WideView pattern;
    WideView text;
    TimeFields time;
};

TimeFields Fraction(double fraction)
{
    return {.second = 30, .fraction = fraction};
}

TEST(TimeFormat, Writes)
{
    // A year is written in full even for YY, and a minus sign takes one of the four places. A
    // fraction that needs more than its letters gets one further digit: 0.12346 becomes 1235 with
    // three letters. 0.99999 stays at 9999, since rounding up would carry into the seconds, and
    // -0.25 is written as 750.
    const Case cases[] = {
        {u"YYYY-MM-DDThh:mm:ss.fff", u"2024-03-05T10:20:30.250", {2024, 3, 5, 10, 20, 30, 0.25}},
        {u"[hh::mm]", u"10::20", {.hour = 10, .minute = 20}},
        {u"D.M.YY", u"5.3.2024", {2024, 3, 5}},
        {u"YYYY", u"0012", {12}},
        {u"YYYY", u"-044", {-44}},
        {u"ss.fff", u"30.000", Fraction(0.0)},
        {u"ss.fff", u"30.123", Fraction(0.123)},
        {u"ss.fff", u"30.1235", Fraction(0.12346)},
        {u"ss.fff", u"30.9999", Fraction(0.99999)},
        {u"ss.fff", u"30.750", Fraction(-0.25)},
        // Literal text before the first field is written where the reader takes the first field for it.
        {u"xYYYYMMDD", u"x20240305", {2024, 3, 5}},
        {u"xMM", u"x03", {2024, 3, 5}},
        {u"at D", u"at 5", {2024, 3, 5}},
        {u"--", u"", {2024}},
        {u"", u"", {2024}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(createTimeFormat(c.pattern)->format(c.time)), Utf8(c.text));
}

TEST(TimeFormat, WritesLongFractionsThatReadAsTheFractionATimeHolds)
{
    constexpr WideView kNineteen = u"ssfffffffffffffffffff";
    constexpr double kUnitOfATime = 0x1p-64;
    // Rounded to 20 places, each of these reads as another fraction: 17 digits of the first are one below it, and
    // the second reads as 5e-20, less than a time holds.
    EXPECT_EQ(Utf8(createTimeFormat(kNineteen)->format(Fraction(0.12276154575699988))), "301227615457569998800");
    // The unit is about 5.4e-20. It is written as 6e-20, in a twentieth place behind the 19
    // letters, so that reading it gives one unit and not zero.
    EXPECT_EQ(Utf8(createTimeFormat(kNineteen)->format(Fraction(kUnitOfATime))), "3000000000000000000006");
    EXPECT_EQ(Utf8(createTimeFormat(kNineteen)->format(Fraction(0.25))), "302500000000000000000");

    // Sends a fraction through the host's time and takes the stored field, so that two doubles
    // count as equal if a time cannot tell them apart.
    const auto held = [](double fraction) {
        return Kestrix::ToTimeKx::FromSecondsAndFraction(0, fraction).GetFractionField();
    };
    // Each pattern holds these fractions; from 19 letters on, it also has room for a few units of
    // a time.
    const double fractions[] = {0.12276154575699988, 0.9999999999999999, 0.1, 1.0 / 3, 0.0123456789012345678};
    const double units[] = {kUnitOfATime, 3 * kUnitOfATime, 12345 * kUnitOfATime, 0x1p-12 + kUnitOfATime,
                            0x1p-12 + 0x1p-60};
    const struct {
        WideView pattern;
        bool holdsUnits;
    } patterns[] = {{u"ssfffffffffffffffff", false},
                    {u"ssffffffffffffffffff", false},
                    {kNineteen, true},
                    {u"ss.ffffffffffffffffffffffff", true}};
    for (const auto& [pattern, holdsUnits] : patterns) {
        const auto format = createTimeFormat(pattern);
        std::vector<double> list(std::begin(fractions), std::end(fractions));
        // The tiny fractions need a twentieth place, which 19 letters and one further digit just
        // reach; shorter patterns are tried with the others only.
        if (holdsUnits)
            list.insert(list.end(), std::begin(units), std::end(units));
        for (const double fraction : list) {
            const StringBase text = format->format(Fraction(fraction));
            EXPECT_EQ(held(format->parse(text).fraction), held(fraction)) << Utf8(pattern) << " " << Utf8(text);
        }
    }
}

TEST(TimeFormat, Reads)
{
    constexpr WideView kTouching = u"YYYYMMDDhhmmssffffff";
    constexpr WideView kSeparated = u"DD.MM.YYYY hh:mm:ss";
    // Where fields touch, each takes as many digits as it has letters, and a field that is cut
    // short is dropped: 2024035 gives year and month but no day. Where separators stand between
    // them, fewer digits are enough. A fraction takes further digits only if no field touches it,
    // so ffYYYY reads 123 as 0.12. A text with only a time skips the date fields, because its
    // separators fit the later part of the pattern. A leading minus before a full date counts as a
    // separator, which moves each number one field on.
    const Case cases[] = {
        {kTouching, u"20240305102030250000 20250101", {2024, 3, 5, 10, 20, 30, 0.25}},
        {kTouching, u"20240305102030123", {2024, 3, 5, 10, 20, 30, 0.123}},
        {kTouching, u"2024035", {2024, 3}},
        // A fraction that is the last field takes the digits behind it, which a save writes where they are not 0.
        {kTouching, u"202403051020301234568", {2024, 3, 5, 10, 20, 30, 0.1234568}},
        {kTouching, u"20240305102030250000000000000000000001 1", {2024, 3, 5, 10, 20, 30, 0.25}},
        {u"hhmmss.ffZ", u"102030.123Z", {0, 0, 0, 10, 20, 30, 0.123}},
        {u"hhmmssffYYYY", u"102030123", {0, 0, 0, 10, 20, 30, 0.12}},
        {kTouching, u"-0440315", {-44, 3, 15}},
        {kSeparated, u"5.3.2024 10:20:30 6.4.2025 11:21:31", {2024, 3, 5, 10, 20, 30}},
        {kSeparated, u"05.03.2024", {2024, 3, 5}},
        {kSeparated, u"10:20:30", {0, 0, 0, 10, 20, 30}},
        {u"YYYY-MM-DD", u"2024/03/05", {2024, 3, 5}},
        {u"YYYY-MM-DD", u"-2024-03-05", {0, 2024, 3}},
        {u"ss.f", u"30.1234", Fraction(0.1234)},
        {u"xYYYYMMDD", u"x20240305", {2024, 3, 5}},
        {u"xMM", u"x03", {0, 3}},
        {u"at D", u"at 5", {.day = 5}},
        {u"at D hh", u"at 5 10", {.day = 5, .hour = 10}},
        // Literal runs that follow each other, as a save writes them.
        {u"YYYY-MM - DD", u"2024-04 - 08", {2024, 4, 8}},
        {u"DD.MM.YYYY - hh:mm", u"08.04.2024 - 10:20", {2024, 4, 8, 10, 20}},
        {u"", u"2024", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(createTimeFormat(c.pattern)->parse(c.text), c.time) << Utf8(c.text);
}

TEST(TimeFormat, TellsWhichFieldsItFound)
{
    // Bits of year, month, day, hour, minute, second and fraction, from the lowest.
    const struct {
        WideView pattern;
        WideView text;
        uint32_t found;
    } cases[] = {
        {u"YYYYMMDDhhmmssffffff", u"20240305102030250000", 0b1111111},
        {u"YYYYMMDDhhmmssffffff", u"202403051020301", 0b1111111},
        {u"YYYYMMDDhhmmssffffff", u"2024030510203", 0b11111},
        {u"YYYYMMDDhhmmssffffff", u"2024", 0b1},
        {u"YYYY-MM-DD", u"2024-03", 0b11},
        {u"YYYY-MM-DD", u"2024", 0b1},
        {u"DD.MM.YYYY hh:mm", u"10:20", 0b11000},
    };
    for (const auto& [pattern, text, found] : cases) {
        const auto format = createTimeFormat(pattern);
        format->parse(text);
        EXPECT_EQ(format->foundFields(), found) << Utf8(text);
        // The quicker road finds the same, where it reads the pattern.
        const std::u16string terminated(text);
        TimeFields fields;
        if (format->parseDigits(terminated.c_str(), fields) != 0) {
            EXPECT_EQ(format->foundFields(), found) << Utf8(text);
        }
    }
}

TEST(TimeFormat, TellsWhetherItPutDigitsWhereThePatternHasNoField)
{
    // Fields that the text leaves out are no loss, nor are other separators. Digits are lost if
    // they follow the last field, as in a date with a time behind it, or if a literal that the
    // pattern begins with is absent.
    const struct {
        WideView pattern;
        WideView text;
        bool lost;
    } cases[] = {
        {u"YYYY-MM-DD", u"2024-03-05", false},
        {u"YYYY-MM-DD", u"2024/03/05", false},
        {u"YYYY-MM-DD", u"2024-03", false},
        {u"YYYY-MM-DD", u"2024-03-05T10:20", true},
        {u"hh:mm:ss", u"10:20:30:40", true},
        {u"hh:mm-ss", u"10:-30", true},
        {u"xMM", u"03", true},
        {u"xMM", u"x03", false},
        {u"DD.MM.YYYY hh:mm:ss", u"10:20:30", false},
    };
    for (const auto& [pattern, text, lost] : cases) {
        const auto format = createTimeFormat(pattern);
        format->parse(text);
        EXPECT_EQ(format->lostDigits(), lost) << Utf8(pattern) << " " << Utf8(text);
    }
}

TEST(TimeFormat, TakesANewPatternInTheCallersAlphabet)
{
    // The letters of the alphabet stand for the fields in order, from a for the year to g for the
    // fraction, so aaaabb reads a year and a month. A new pattern brings its own alphabet along.
    const auto format = createTimeFormatMapped(u"aaaabb", u"abcdefgx");
    EXPECT_EQ(format->parse(u"202403"), (TimeFields{2024, 3}));
    format->setFormat(u"cc.bbxYYYY", u"abcdefgx");
    EXPECT_EQ(Utf8(format->format({2024, 3, 5})), "05.03x2024");
    EXPECT_EQ(format->parse(u"5.3x2024"), (TimeFields{2024, 3, 5}));
}

TEST(TimeFormat, OlderDialectCutsFractionsAndKeepsEmptyFields)
{
    // The further digit is cut here, giving 1234 where the other format rounds to 1235. Twelve
    // letters still give only ten rounded places, filled up with zeros.
    EXPECT_EQ(Utf8(createCompatibilityTimeFormat(u"fff")->format(Fraction(0.12346))), "1234");
    EXPECT_EQ(Utf8(createCompatibilityTimeFormat(u"gggggggggggg", u"abcdefg")->format(Fraction(2.0 / 3))),
              "666666666700");
    // The empty minute keeps its place here, so 30 becomes the second. The other format finds only
    // the hour in the same text.
    EXPECT_EQ(createCompatibilityTimeFormat(u"hh:mm-ss")->parse(u"10:-30"), (TimeFields{0, 0, 0, 10, 0, 30}));
    EXPECT_EQ(createTimeFormat(u"hh:mm-ss")->parse(u"10:-30"), (TimeFields{0, 0, 0, 10, 0, 0}));
}

} // namespace
} // namespace ov::util::conv
