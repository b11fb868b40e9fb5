#include "host/Json.h"

#include "platform/Utf8.h"
#include "qkt/Format.h"
#include "util/conv/TimeFields.h"

#include <utility>

namespace tavhost {
namespace {

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

bool IsLoneSurrogate(ov::WideView text, size_t at)
{
    if (IsHighSurrogate(text[at]))
        return at + 1 == text.size() || !IsLowSurrogate(text[at + 1]);
    return IsLowSurrogate(text[at]) && (at == 0 || !IsHighSurrogate(text[at - 1]));
}

/// The calendar repeats itself every 400 years on either side of the year 0.
constexpr int64_t kFourHundredYears = int64_t{146'097} * Kestrix::kSecondsPerDay;
constexpr int64_t kFirstSecond = -Kestrix::ToTimeKx::kEpoch;

/// The time moved by whole periods of 400 years into the years 0 to 9999, which the digits of a date hold, where it
/// lies outside them; and the years that it was moved by.
std::pair<Kestrix::ToTimeKx, int64_t> WithinFourDigits(Kestrix::ToTimeKx time)
{
    static const int64_t end = Kestrix::DateToSeconds(10'000, 1, 1, 0, 0, 0) + kFirstSecond;
    const int64_t seconds = time.GetSecondsField();
    if (time == Kestrix::ToTimeKx::NotSet() || (seconds >= kFirstSecond && seconds < end))
        return {time, 0};
    // Unsigned, since the distance from the year 0 may not fit a signed count.
    const auto from = static_cast<uint64_t>(seconds);
    const int64_t periods =
        seconds >= end ? -static_cast<int64_t>((from - static_cast<uint64_t>(end)) / kFourHundredYears + 1)
                       : static_cast<int64_t>((static_cast<uint64_t>(kFirstSecond) - from - 1) / kFourHundredYears);
    time.SetSecondsField(static_cast<int64_t>(from + static_cast<uint64_t>(periods) * kFourHundredYears));
    return {time, -periods * 400};
}

} // namespace

void AppendJson(std::string& out, ov::WideView text)
{
    constexpr ov::WideView kSpecial = u"\"\\\n\r\t";
    constexpr ov::WideView kLetters = u"\"\\nrt";

    std::u16string quoted = u"\"";
    for (size_t at = 0; at < text.size(); ++at) {
        if (const size_t special = kSpecial.find(text[at]); special != ov::WideView::npos)
            quoted += {u'\\', kLetters[special]};
        else if (text[at] < u' ' || IsLoneSurrogate(text, at))
            ov::AppendFormat(quoted, u"\\u%04x", uint32_t{text[at]});
        else
            quoted += text[at];
    }
    out += ov::platform::ToUtf8(quoted += u'"');
}

void AppendJson(std::string& out, const Kestrix::ToTimeKx& time)
{
    // As the plugin's writers show it, so that a dump and a saved file agree where a fraction carries. The digits of
    // a date hold four of the year; one that needs more or a sign is written in full.
    const auto [shown, movedYears] = WithinFourDigits(ov::util::conv::shownTime(time));
    char date[Kestrix::ToTimeKx::kAsamDateLength + 1];
    shown.FormatAsamDate(Kestrix::ToTimeKx::kAsamDateLength, date);
    out += '"';
    const int64_t year = shown.GetDateTime().year + movedYears;
    if (year >= 0 && year <= 9999) {
        out.append(date) += '"';
        return;
    }
    std::string digits = std::to_string(year < 0 ? -year : year);
    digits.insert(0, digits.size() < 4 ? 4 - digits.size() : 0, '0');
    out.append(year < 0 ? "-" : "").append(digits).append(date + 4) += '"';
}

void AppendIdentity(std::string& out, const Kestrix::IPluginInstanceKx& instance)
{
    AppendJson(out += "\"entity\":", instance.GetEntityName());
    AppendJson(out += ",\"id\":", instance.GetId());
}

void AppendJson(std::string& out, const Kestrix::IPluginInstanceKx* instance)
{
    if (!instance) {
        out += "null";
        return;
    }
    AppendIdentity(out += '{', *instance);
    out += '}';
}

} // namespace tavhost
