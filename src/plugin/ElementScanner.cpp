#include "plugin/ElementScanner.h"

#include "qkt/TextCompare.h"
#include "qkt/TextTools.h"

namespace PLUGIN {
namespace {

constexpr WideView kBlanks = u" \t";

template <class Equal>
std::optional<Element> FindFirst(WideView text, WideView name, Equal equal)
{
    ElementScanner scanner(text);
    std::optional<Element> element = scanner.NextElement();
    while (element && !equal(element->name, name))
        element = scanner.NextElement();
    return element;
}

} // namespace

std::optional<Element> ElementScanner::NextElement()
{
    const size_t open = rest_.find(u'<');
    const size_t close = rest_.find(u'>', open);
    if (close == WideView::npos)
        return std::nullopt;
    const WideView tag = rest_.substr(open + 1, close - open - 1);
    const WideView name = tag.substr(0, tag.find_first_of(u" \t\n\r"));

    const WideView behindTag = rest_.substr(close + 1);
    const StringBase endTag = StringBase(u"</") + name + u">";
    const size_t end = behindTag.find(endTag);
    if (end == WideView::npos)
        return std::nullopt;
    rest_ = behindTag.substr(end + endTag.size());

    const size_t blank = tag.find_first_of(kBlanks);
    const WideView attributeText = blank == WideView::npos ? WideView() : tag.substr(blank + 1);
    return Element{name, attributeText, ov::qkt::TrimmedView(behindTag.substr(0, end), kBlanks)};
}

std::optional<Element> FindElement(WideView text, WideView name)
{
    return FindFirst(text, name, ov::qkt::OrdinalEqual());
}

WideView GetElementContent(WideView text, WideView name)
{
    return FindElement(text, name).value_or(Element()).content;
}

bool HasElement(WideView text, WideView name)
{
    return FindFirst(text, name, ov::qkt::NoCaseEqual()).has_value();
}

} // namespace PLUGIN
