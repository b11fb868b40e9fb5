/*
 * Checks calendar arithmetic and the conversions of ToTimeKx to and from text, spans, Windows
 * forms, OLE dates and Unix times. Two counts of seconds appear: calendar seconds start at year 0,
 * while FromSeconds starts at 1904, with kEpoch as the distance between them. Many expectations go
 * through ASAM date text, which shows a time down to nanoseconds. The Unix time test needs a fixed
 * time zone, which its fixture sets for the process and puts back afterwards.
 */
#include "plugin/hosttypes/Time.h"

#include "support/Printers.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace Kestrix {
namespace {

using test::AsamDate;

TEST(Calendar, EveryDayFollowsTheOneBefore)
{
    constexpr int16_t kMonthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The start comes from the function under test, so the loop proves the steps from day to day;
    // the checks after it pin the absolute position.
    int64_t second = DateToSeconds(-401, 1, 1, 23, 59, 58);
    for (int16_t year = -401; year <= 401; ++year) {
        // Year 0 counts as a common year here. The range from -401 to 401 takes in the 100-year
        // and 400-year rules on both sides of it.
        const bool leap = year != 0 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        for (int16_t month = 1; month <= 12; ++month) {
            for (int16_t day = 1; day <= kMonthLengths[month - 1] + (leap && month == 2); ++day) {
                ASSERT_EQ(DateToSeconds(year, month, day, 23, 59, 58), second);
                ASSERT_EQ(SecondsToDate(second), (DateTime{year, month, day, 23, 59, 58})) << second;
                second += kSecondsPerDay;
            }
        }
    }
    EXPECT_EQ(DateToSeconds(0, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(DateToSeconds(1904, 1, 1, 0, 0, 0), ToTimeKx::kEpoch);
}

TEST(Time, ReadsAnyPrefixOfAnAsamDate)
{
    // In "2008130025" month 13 and day 00 both become 1, and hour 25 carries into the next day,
    // giving 2 January at 01:00. A lone last digit counts as a whole field, so "99999" is
    // September 9999.
    const std::pair<const char*, const char*> cases[] = {
        {"20000229235958123456789x", "20000229235958123456789"},
        {"2008", "20080101000000000000000"},
        {"200812311200005", "20081231120000500000000"},
        {"2008123112000000000002", "20081231120000000000020"},
        {"99999", "99990901000000000000000"},
        {"2008130025", "20080102010000000000000"},
        {"-1230505", "00000101000000000000000"},
        {"", "00000101000000000000000"},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(AsamDate(ToTimeKx(text)), date) << text;
}

TEST(Time, FormatsToTheLengthAsked)
{
    const auto format = [](int32_t length) {
        // The filler shows which bytes were touched: a length of 8 writes nine with the NUL, and
        // -1 writes none.
        std::string buffer(26, '#');
        ToTimeKx("20081231235958125").FormatAsamDate(length, buffer.data());
        return buffer;
    };
    using namespace std::string_literals;
    // The expected texts below are string objects because they contain NULs, at which a plain
    // literal would be cut off.
    EXPECT_EQ(format(-1), "##########################");
    EXPECT_EQ(format(8), "20081231\0#################"s);
    EXPECT_EQ(format(24), "20081231235958125000000\0\0#"s);
    EXPECT_EQ(AsamDate(ToTimeKx(DateTime{.year = 12000})), "99990101000000000000000");
}

TEST(Time, FractionsCountForwardAndNeverCarry)
{
    // A quarter second before 1904 is held as second -1 plus 0.75, so the fraction is never
    // negative.
    EXPECT_EQ(AsamDate(ToTimeKx::FromSeconds(-0.25)), "19031231235959750000000");
    EXPECT_EQ(ToTimeKx::FromSecondsAndFraction(-1, -0.25), ToTimeKx::FromSeconds(-0.25));
    // Digits past the ninth are cut, since rounding up would carry into the next second.
    EXPECT_EQ(AsamDate(ToTimeKx(0, 0.9999999999)), "00000101000000999999999");
    EXPECT_EQ(AsamDate(ToTimeKx(0, 0.000000002)), "00000101000000000000002");
    EXPECT_LT(ToTimeKx::FromSeconds(-0.25), ToTimeKx::FromSeconds(0.125));

    ToTimeKx time;
    time.SetDateTime(0, 0, 30'000, 1, 0, 0, 0.5);
    EXPECT_EQ(time.GetCalendarSeconds(), 30'000.0 * kSecondsPerDay + 3600.5) << "a span, not a date";
    // These steps build on one another: the fraction 0.5 set above must survive the new seconds,
    // and the seconds must survive the new fraction.
    time.SetCalendarSecondsKeepFraction(60);
    EXPECT_EQ(time.GetCalendarSeconds(), 60.5);
    time.SetFractionOfSecond(0.25);
    EXPECT_EQ(time.GetCalendarSeconds(), 60.25);
}

TEST(Time, TheEndsOfTheRangeConvertSafely)
{
    EXPECT_EQ(ToTimeKx().GetSecondsField(), INT64_MIN);
    for (const ToTimeKx time : {ToTimeKx(), ToTimeKx::FromCalendarSeconds(HUGE_VAL)}) {
        EXPECT_EQ(time.GetDateTime(), DateTime{});
        // At these ends the seconds field comes back unscaled; multiplied into 100-nanosecond
        // ticks it would not fit in 64 bits.
        EXPECT_EQ(time.ToFileTimeTicks(), time.GetSecondsField());
        EXPECT_EQ(time.ToOleDate(), 0.0);
    }
    EXPECT_EQ(ToTimeKx::FromTime64(INT64_MAX), ToTimeKx::NotSet());
}

TEST(Time, ConvertsWindowsForms)
{
    EXPECT_EQ(ToTimeKx(FileTime{0}), ToTimeKx("1601"));
    const ToTimeKx time("1970010100000025");
    EXPECT_EQ(time.ToFileTimeTicks(), 116'444'736'002'500'000);
    EXPECT_EQ(ToTimeKx(time.GetFileTime()), time);
    // A SYSTEMTIME carries milliseconds, so the quarter second survives the round trip.
    EXPECT_EQ(ToTimeKx(time.ToSystemTime()), time);
}

TEST(Time, ConvertsOleDates)
{
    const auto fromOle = [](double date) {
        // Starting from a set time shows that a refused date replaces it with NotSet.
        ToTimeKx time("2000");
        time.SetOleDate(date);
        return time;
    };
    // Day 0 is 30 December 1899. The fraction counts forward even for negative dates, so -1.25 is
    // 29 December at 06:00. A date of 0.5 has no day part and lands in year 0.
    const std::pair<double, const char*> cases[] = {
        {2.5, "1900010112"},
        {-1.25, "1899122906"},
        {0.5, "0000010112"},
        {1.5 + 0.001 / kSecondsPerDay, "18991231120000001"},
        {36526 + 86399.75 / kSecondsPerDay, "2000010123595975"},
    };
    for (const auto& [date, text] : cases) {
        EXPECT_EQ(AsamDate(fromOle(date)), AsamDate(ToTimeKx(text)));
        EXPECT_DOUBLE_EQ(ToTimeKx(text).ToOleDate(), date) << text;
    }
    EXPECT_EQ(fromOle(1e9), ToTimeKx::NotSet());
    EXPECT_EQ(fromOle(std::nan("")), ToTimeKx::NotSet());
}

class CentralEuropeanTime : public testing::Test {
    static void SetZone(const char* zone)
    {
        zone ? setenv("TZ", zone, 1) : unsetenv("TZ");
        // The C library takes up the changed variable through this call.
        tzset();
    }
    void SetUp() override
    {
        // The text is copied because the pointer may not outlive the change to the environment. An
        // empty optional means the variable was unset, which differs from an empty value.
        if (const char* zone = std::getenv("TZ"))
            before_ = zone;
        // The rule is spelled out, so no time zone database is needed: one hour ahead of UTC, and
        // two from the last Sunday of March to the last Sunday of October.
        SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
    }
    void TearDown() override { SetZone(before_ ? before_->c_str() : nullptr); }

    std::optional<std::string> before_;
};

TEST_F(CentralEuropeanTime, UnixTimesComeInAsLocalAndGoOutAsStandardTime)
{
    constexpr int64_t kFirstOfJuly2020 = 1'593'561'600;
    EXPECT_EQ(ToTimeKx::FromTime64(0), ToTimeKx("1970010101"));
    EXPECT_EQ(ToTimeKx::FromTime64(kFirstOfJuly2020), ToTimeKx("2020070102"));
    // Midnight UTC came in as 02:00 summer time, but going out one standard hour is taken off, so
    // 01:00 gives the same instant. In summer the two conversions therefore do not undo each
    // other.
    EXPECT_EQ(ToTimeKx("2020070101").ToTime64(), kFirstOfJuly2020);
    // A tm holds whole seconds, so the half second is lost.
    EXPECT_EQ(ToTimeKx(ToTimeKx("202007010102035").GetTm()), ToTimeKx("20200701010203"));

    constexpr int64_t kTicksPerHour = 36'000'000'000;
    const ToTimeKx time("2020");
    EXPECT_THAT(time.ToFileTimeTicks() - time.ToUtcFileTime().ticks, testing::AnyOf(kTicksPerHour, 2 * kTicksPerHour));
}

} // namespace
} // namespace Kestrix
