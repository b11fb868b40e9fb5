/*
 * Checks the text and status that number, hexadecimal, binary and date pictures produce, using
 * tables of cases run through one helper. A status of 0 means the text fits, a positive one counts
 * the characters beyond the picture's width, and a negative one marks a refusal, with the text
 * mostly replaced by stars. The maximum length is state that lasts between calls, so the last test
 * resets it.
 */
#include "instances/PictureFormat.h"

#include "model/NumberScan.h"
#include "support/Printers.h"

#include <cmath>

namespace Kestrix {
namespace {

using test::Utf8;

// For example, -42 in the one-place picture "D" gives three characters and so the status 2.
struct Case {
    const char16_t* picture;
    double value;
    const char* text;
    int32_t status = 0;
};

// Text and status start with values that no case expects, so a call that leaves either unset
// fails.
void Check(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        StringBase text = u"old";
        int32_t status = 99;
        formatPicture(text, c.value, c.picture, &status);
        EXPECT_EQ(Utf8(text), c.text) << Utf8(StringBase(c.picture)) << " of " << c.value;
        EXPECT_EQ(status, c.status) << Utf8(StringBase(c.picture)) << " of " << c.value;
    }
}

TEST(PictureFormat, FixedNumbers)
{
    // Uppercase D widens for a large number, while lowercase d refuses it. A leading bar drops
    // trailing zeros but keeps the point, as in "20.".
    Check({
        {u"D", 0, "0"},
        {u"D", -42, "-42", 2},
        {u"D", 2.5, "3"},
        {u"D", 4503599627370497, "4503599627370497", 15},
        {u"DDD.DD", 12.345, " 12.35"},
        {u"DDD.DD", -0.5, " -0.50"},
        {u"D.DD", 2.675, "2.68"},
        {u"D.DD", 9.999, "10.00", 1},
        {u"D.DD", 0.0004, "0.00"},
        {u"D.DDD", 0.05, "0.050"},
        {u".DD", 0.5, ".50"},
        {u"ZZZZ", -7, "-007"},
        {u"SZZZ.DD", 12.345, "+012.35"},
        {u"SDDD", 5, "  +5"},
        {u"|D.DDDD", 2.5, "2.5"},
        {u"|D.DD", 20, "20."},
        {u"d", 12345, "*", -12},
        {u"d.dd", 0.001, "*.**", -13},
        {u"D", NAN, "*", -2},
    });
}

TEST(PictureFormat, Exponents)
{
    constexpr const char16_t* kDefault = u"md.dddddddddesdd";
    // At nine decimals 9.99999999996 rounds up to 10, so the mantissa becomes 1 and the exponent
    // rises to 01.
    Check({
        {kDefault, 1234.5678, " 1.234567800e+03"},
        {kDefault, -0.05, "-5.000000000e-02"},
        {kDefault, 0, " 0.000000000e+00"},
        {kDefault, 9.99999999996, " 1.000000000e+01"},
        {kDefault, 12345678905, " 1.234567891e+10"},
        {kDefault, 1e100, "**.*************", -17},
        {u"D.DEMZ", 1e100, "1.0E 100", 2},
        {u"E", 250, "2.5E+02", 6},
        {u"|D.DDESZZ", 2.5, "2.5E+00"},
        {u"d.desdd", -1, "*.*****", -17},
    });
}

TEST(PictureFormat, BadPictures)
{
    // The stars follow the picture's length and keep its decimal point; a null picture gives empty
    // text.
    Check({
        {nullptr, 1, "", -1},
        {u"Z.S", 1, "*.*", -3},
        {u"SZ.S", 1, "**.*", -4},
        {u"Z.,", 1, "*.*", -5},
        {u"DZ", 1, "**", -7},
        {u"D,DDD", 1, "*****", -7},
        {u"Z.ZES", 1, "*.***", -8},
        {u"ESZZZZZ", 1, "*******", -10},
        {u"de", 1, "**", -14},
        {u"DEZ", 1, "***", -15},
        {u"$B", 1, "**", -16},
        {u"Z.|", 1, "*.*", -19},
        {u"|$", 1, "**", -20},
    });
}

TEST(PictureFormat, HexadecimalAndBinary)
{
    // Negative numbers appear in two's complement: -1 fits two digits as FF, but -129 needs four,
    // FF7F, two more than the picture has.
    Check({
        {u"$$$$", 255, "  FF"},
        {u"$$", 0, "  "},
        {u"$$", -1, "FF"},
        {u"$$", -129, "FF7F", 2},
        {u"'0x'$$", 26, "0x1A"},
        {u"BBBBBBBB", 5, "     101"},
        {u"$$", 5e9, "**", -2},
        {u"$' '$", 1, "*****", -7},
    });
}

TEST(PictureFormat, Dates)
{
    const double time = ToTimeKx("20240305120709123").GetCalendarSeconds();
    // Three t cut the month's name to three letters. The weekday takes eight characters for one W,
    // which explains the status 7.
    Check({
        {u"dd.mm.yyyy hh:nn:ss,qqq", time, "05.03.2024 12:07:09,123"},
        {u"DD.MM.YY", time, "5.3.24"},
        {u"#h", time, "2"},
        {u"W', 'ttt", time, "Dienstag, Mae", 7},
        {u"T", ToTimeKx("18000101").GetCalendarSeconds(), "Januar", 5},
        {u"T", 0, "*", -2},
        {u"#x", time, "**", -5},
        {u"T'x", time, "***", -6},
    });
}

TEST(PictureFormat, MaximumLengthOutlastsTheCall)
{
    // The text 1.500 needs five characters, so the limit of 3 refuses it. The next call passes no
    // limit but still meets this one.
    EXPECT_EQ(Utf8(FormatWithPicture(1.5, 3, u"D.DDD")), "*.*");
    Check({{u"D", 123, "123", 2}, {u"D", 1234, "*", -18}});
    // Without this reset the limit would also hold for tests that run later in the same process.
    SetPictureMaxLength(-1);
}

} // namespace
} // namespace Kestrix
