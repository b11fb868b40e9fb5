#include "qkt/Format.h"

#include "qkt/NumberText.h"

#include <gmock/gmock.h>

#include <cfloat>
#include <cmath>

namespace ov::qkt {
namespace {

template <class T>
void ExpectLikePrintf(std::string_view letters, std::initializer_list<T> values)
{
    for (const char letter : letters) {
        for (const std::string flags : {"", "-", "+", " 0", "#", "#0", "-0+"}) {
            for (const char* size : {"", "12", ".", ".1", "8.7", "25.14"}) {
                const std::string format = "%" + flags + size + letter;
                for (const T value : values) {
                    char expected[512];
                    std::snprintf(expected, sizeof expected, format.c_str(), value);
                    ASSERT_EQ(Format(format, value).view(), expected) << format;
                }
            }
        }
    }
}

TEST(Format, WritesNumbersAsPrintfDoes)
{
    ExpectLikePrintf("diuoxX", {0, 1, -1, 255, INT32_MAX, INT32_MIN});
    ExpectLikePrintf("eEfFgG", {0.0, -0.0, 1.0, 2.5, -0.1, 9.99999999, 1e-4, 1.5e-5, 123456.0, 1234567.0, 1e100,
                                -DBL_MAX, 5e-324, HUGE_VAL, -HUGE_VAL, std::nan("")});
}

TEST(Format, TheSizeDecidesHowManyBitsCount)
{
    const int64_t big = 0x1'FFFF'FFFF;
    EXPECT_EQ(Format("%ld %lu %I64d %lli %hx", big, big, big, big, big).view(),
              "-1 4294967295 8589934591 8589934591 ffff");
    EXPECT_EQ(Format("%I64i %I64u", INT64_MIN, UINT64_MAX).view(), "-9223372036854775808 18446744073709551615");
}

TEST(Format, TakesTextOfEitherWidth)
{
    const char* const null = nullptr;
    EXPECT_EQ(Format(u"%s|%-3s|%3.1s|%s|%c%c%c|100%%", "\x80", StringBase(u"Ω"), u"ab", null, 'a', '\x80', u'Ω').view(),
              u"€|Ω  |  a||a€Ω|100%");
    EXPECT_EQ(Format("%s %*d|%.*f", u"€Ω", -3, 1, 2, 0.5).view(), "\x80? 1  |0.50");
    StringBase text(u"%s");
    EXPECT_EQ(AppendFormat(text, text, text).view(), u"%s%s");
}

TEST(Format, SurvivesAnyFormat)
{
    EXPECT_EQ(Format("%d %I64d %d %g %s %s %d", -2.9, 1e300, NAN, 3, 0.1, 7, "text").view(),
              "-2 9223372036854775807 0 3 0.1 7 text");
    EXPECT_EQ(Format("%n %*d %d %s %", 1).view(), "%n %*d 1 %s %");
    EXPECT_EQ(Format("%99999999999d", 1).size(), kMaxFormatWidth);
    EXPECT_EQ(Format("%*d", INT64_MIN, 1).size(), kMaxFormatWidth);
    EXPECT_EQ(Format("%.999f", -DBL_MAX).size(), 311 + NumberText::kMaxPrecision);
}

TEST(Format, TellsWhatAFormatAsksFor)
{
    EXPECT_EQ(SoleConversion(u"%% %#15.14lG%%"), ConversionKind::Real);
    EXPECT_EQ(SoleConversion("%I64u"), ConversionKind::Unsigned);
    for (const char* format : {"", "%%d", "%d%d", "%*d", "%d%", "%n"})
        EXPECT_EQ(SoleConversion(format), std::nullopt) << format;
}

TEST(NumberText, KeepsThePrecisionOfItsType)
{
    EXPECT_EQ(NumberText::Shortest(0.1F).view(), "0.1");
    EXPECT_EQ(NumberText::Shortest(double{0.1F}).view(), "0.10000000149011612");
    EXPECT_EQ(NumberText(int8_t{-128}).wide().view(), u"-128");
    EXPECT_EQ(NumberText::Fixed(-DBL_MAX, 999).view().substr(0, 5), "-1797");
}

} // namespace
} // namespace ov::qkt
