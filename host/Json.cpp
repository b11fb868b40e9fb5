#include "host/Json.h"

#include "platform/Utf8.h"
#include "qkt/Format.h"
#include "util/conv/TimeFields.h"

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
    // As the plugin's writers show it, so that a dump and a saved file agree where a fraction carries.
    char date[Kestrix::ToTimeKx::kAsamDateLength + 1];
    ov::util::conv::shownTime(time).FormatAsamDate(Kestrix::ToTimeKx::kAsamDateLength, date);
    out.append("\"").append(date).append("\"");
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
