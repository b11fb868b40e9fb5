#include "qkt/TextTools.h"

#include "platform/Unicode.h"

#include <algorithm>

namespace ov::qkt {
namespace {

WideView EntityOf(char16_t character) noexcept
{
    switch (character) {
    case u'"':
        return u"&quot;";
    case u'&':
        return u"&amp;";
    case u'\'':
        return u"&apos;";
    case u'<':
        return u"&lt;";
    case u'>':
        return u"&gt;";
    default:
        return {};
    }
}

template <class View>
View TrimEnds(View text, View set) noexcept
{
    text.remove_prefix(std::min(text.find_first_not_of(set), text.size()));
    return text.substr(0, text.find_last_not_of(set) + 1);
}

StringBase Mapped(StringBase text, char16_t (*map)(char16_t) noexcept) noexcept
{
    std::ranges::transform(text, text.begin(), map);
    return text;
}

} // namespace

StringBase ReplaceAllCopy(WideView source, WideView pattern, WideView replacement)
{
    StringBase result(source);
    result.ReplaceAll(pattern, replacement);
    return result;
}

StringBase XmlEscape(WideView text)
{
    StringBase result;
    for (const char16_t& character : text) {
        const WideView entity = EntityOf(character);
        result += entity.empty() ? WideView(&character, 1) : entity;
    }
    return result;
}

void Trim(StringBase& text, WideView set)
{
    TrimLeft(text, set);
    TrimRight(text, set);
}

void TrimLeft(StringBase& text, WideView set)
{
    text.Erase(0, text.FindFirstNotOf(set));
}

void TrimRight(StringBase& text, WideView set)
{
    text.Resize(text.FindLastNotOf(set) + 1);
}

StringBase Trimmed(WideView text, WideView set)
{
    return TrimEnds(text, set);
}

WideView TrimmedView(WideView text, WideView set) noexcept
{
    return TrimEnds(text, set);
}

std::string_view TrimmedView(std::string_view text, std::string_view set) noexcept
{
    return TrimEnds(text, set);
}

StringBase UpperCased(WideView text)
{
    return Mapped(text, platform::ToUpper);
}

StringBase LowerCased(WideView text)
{
    return Mapped(text, platform::ToLower);
}

} // namespace ov::qkt
