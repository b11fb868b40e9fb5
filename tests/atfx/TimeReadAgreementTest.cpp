// Times read from value text are stored bit for bit, so the reader's fast way with digit texts must give exactly what
// the plain way gives: the format's general parse of the text, zeros filled into a fraction cut short, and the time
// set from the fields as seconds and then a fraction. These tests hold it to that plain way, written out here, over
// generated texts.

#include "atfx/ValueTextReader.h"
#include "qkt/Fixed128.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace ATFX {
namespace {

using ov::util::conv::TimeFields;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kTimeCount = 20'000;
#else
constexpr int kTimeCount = 100'000;
#endif

bool allDigits(std::u16string_view text)
{
    return std::ranges::all_of(text, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

/// The time of one token, the plain way.
ToTimeKx plainTime(const ov::util::conv::ITimeFormat& format, std::u16string_view pattern, std::u16string token)
{
    const size_t fractionStart = pattern.find_last_not_of(u'f') + 1;
    if (token.size() > fractionStart && token.size() < pattern.size() && allDigits(token))
        token.resize(pattern.size(), u'0');
    const TimeFields fields = format.parse(token);

    const auto field = [](uint32_t value) { return static_cast<int32_t>(value); };
    const int64_t seconds =
        fields.year == 0 && fields.month == 0
            ? Kestrix::DaysHoursMinutesSecondsToSeconds(field(fields.day), field(fields.hour), field(fields.minute),
                                                        field(fields.second))
            : Kestrix::DateToSeconds(fields.year, field(fields.month), field(fields.day), field(fields.hour),
                                     field(fields.minute), field(fields.second));
    const int64_t since1904 = seconds - ToTimeKx::kEpoch;
    return ToTimeKx(ov::qkt::Int128FromDoubles(static_cast<double>(since1904), fields.fraction));
}

/// Digit texts of times, mostly whole, some cut short or longer, a few with other characters.
class TimeMaker {
public:
    std::u16string next(size_t patternLength)
    {
        std::u16string text = number(pickYear(), 4) + number(1 + below(12), 2);
        text += number(pickDay(), 2) + number(below(24), 2) + number(below(60), 2) + number(below(60), 2);
        while (text.size() < patternLength + 3)
            text += static_cast<char16_t>(u'0' + below(10));
        switch (below(12)) {
        case 0:
            text.resize(below(patternLength + 1));
            break;
        case 1:
            text.resize(patternLength + 1 + below(2));
            break;
        case 2:
            text[below(patternLength)] = u"-:.T x"[below(6)];
            text.resize(patternLength);
            break;
        case 3:
            // Year and month 0 make a span of time.
            text.replace(0, 6, u"000000");
            text.resize(patternLength);
            break;
        default:
            text.resize(patternLength - (oneIn(2) ? below(std::min<size_t>(patternLength, 8)) : 0));
            break;
        }
        return text;
    }

private:
    size_t below(size_t count) { return random_() % count; }
    bool oneIn(size_t count) { return below(count) == 0; }

    int pickYear()
    {
        constexpr int kYears[] = {0, 1, 4, 100, 400, 1600, 1900, 1904, 2000, 2024, 2100, 9999};
        return oneIn(3) ? kYears[below(std::size(kYears))] : static_cast<int>(below(10'000));
    }

    /// Leap days and the last days of months are where the calendar decides.
    int pickDay() { return oneIn(3) ? static_cast<int>(28 + below(4)) : static_cast<int>(below(32)); }

    static std::u16string number(int value, int width)
    {
        std::u16string digits(static_cast<size_t>(width), u'0');
        for (int i = width; i-- > 0; value /= 10)
            digits[static_cast<size_t>(i)] = static_cast<char16_t>(u'0' + value % 10);
        return digits;
    }

    std::mt19937_64 random_{20260312};
};

class TimeReadAgreement : public testing::TestWithParam<std::u16string> {};

TEST_P(TimeReadAgreement, DigitTimesAreReadAsThePlainWayReadsThem)
{
    const StringBase pattern(GetParam());
    const auto format = ov::util::conv::createTimeFormat(pattern);
    TimeMaker maker;
    std::vector<std::u16string> tokens;
    std::u16string text;
    for (int i = 0; i < kTimeCount; ++i) {
        std::u16string token = maker.next(pattern.size());
        if (token.empty() || token.find(u' ') != std::u16string::npos)
            continue;
        text += token + (i % 7 == 0 ? u"\r\n" : u" ");
        tokens.push_back(std::move(token));
    }

    std::vector<ToTimeKx> times(tokens.size());
    ValueTextReader reader(text.c_str(), DataTypeCode::Time, &pattern);
    ASSERT_EQ(reader.read(times.data(), static_cast<int32_t>(times.size())), static_cast<int32_t>(times.size()));
    for (size_t i = 0; i < tokens.size(); ++i) {
        const ToTimeKx expected = plainTime(*format, pattern.view(), tokens[i]);
        ASSERT_EQ(times[i].GetSecondsField(), expected.GetSecondsField()) << testing::PrintToString(tokens[i]);
        ASSERT_EQ(times[i].GetFractionField(), expected.GetFractionField()) << testing::PrintToString(tokens[i]);
    }
}

// Fractions of 1 to 20 digits, some at the end of the pattern and some not, and patterns without a fraction.
std::vector<std::u16string> patterns()
{
    std::vector<std::u16string> all;
    for (size_t digits = 1; digits <= 20; ++digits)
        all.push_back(u"YYYYMMDDhhmmss" + std::u16string(digits, u'f'));
    for (const char16_t* other :
         {u"YYYYMMDDhhmmss", u"YYYYMMDD", u"YYYYMMDDhhmmssfffZ", u"hhmmssffff", u"YYYYMMDDThhmmss.ffffff", u"ffff",
          u"DDMMYYYYhhmm", u"YYYYMMDDhhmmssfffffffffffffffff"})
        all.emplace_back(other);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Patterns, TimeReadAgreement, testing::ValuesIn(patterns()));

} // namespace
} // namespace ATFX
