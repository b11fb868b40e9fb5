/*
 * Reads and builds option texts, which are small XML-like fragments. StringTokenizer cuts
 * attribute lists and the element scanner finds elements. MakeFilenameElement escapes a path and
 * ReadFilenameElement turns the entities back, so a path with & or < survives the round trip.
 */
#include "plugin/OptionText.h"

#include "plugin/ElementScanner.h"
#include "plugin/StringTokenizer.h"
#include "qkt/TextTools.h"

namespace PLUGIN {
namespace {

using ov::qkt::Trimmed;
using ov::qkt::TrimmedView;

constexpr WideView kWhiteSpace = u" \t\n\r";
constexpr WideView kQuotes = u"\"'";

StringBase ReadAttributeValue(StringTokenizer& tokens)
{
    // Skipping the equals sign and blanks here accepts blanks on both sides of it.
    const std::optional<WideView> word = tokens.NextToken(u" =\t\n\r", kWhiteSpace);
    if (!word)
        return {};
    StringBase value = *word;
    const WideView quote = word->substr(0, 1);
    // The first word ends at white space, so a quoted value with blanks is still open here. For "a
    // b c" in quotes the word is the quote and a; the rest, b c, is read up to the closing quote
    // and joined with one space.
    if (kQuotes.find(quote) != WideView::npos && !word->substr(1).ends_with(quote))
        value = value + u" " + tokens.NextToken({}, quote).value_or(WideView());
    return Trimmed(TrimmedView(value, kWhiteSpace), kQuotes);
}

} // namespace

std::map<StringBase, StringBase> ParseAttributes(WideView attributeText)
{
    std::map<StringBase, StringBase> attributes;
    StringTokenizer tokens(attributeText);
    // A name runs up to the equals sign or a line break, which the tokenizer consumes, so the
    // value reader starts right behind it.
    while (const std::optional<WideView> name = tokens.NextToken(u" \t", u"=\r\n"))
        attributes[Trimmed(*name, kWhiteSpace)] = ReadAttributeValue(tokens);
    return attributes;
}

StringBase EscapeOptionText(WideView text)
{
    // The ampersand must go first, or those of the new &lt; and &gt; would be escaped again.
    return StringBase(text).ReplaceAll(u"&", u"&amp;").ReplaceAll(u"<", u"&lt;").ReplaceAll(u">", u"&gt;");
}

StringBase XmlUnescape(WideView text)
{
    // The ampersand must come last: &amp;lt; has to become &lt; and not go on to become <.
    return StringBase(text)
        .ReplaceAll(u"&lt;", u"<")
        .ReplaceAll(u"&gt;", u">")
        .ReplaceAll(u"&apos;", u"'")
        .ReplaceAll(u"&quot;", u"\"")
        .ReplaceAll(u"&amp;", u"&");
}

StringBase MakeElement(WideView name, WideView content)
{
    return StringBase(u"<") + name + u">" + content + u"</" + name + u">";
}

FilenameOption ReadFilenameElement(WideView text)
{
    // Without the element, an empty one stands in, which gives an empty path and readOnly false.
    const Element element = FindElement(text, u"filename").value_or(Element());
    return {XmlUnescape(element.content), ParseAttributes(element.attributeText)[u"readonly"] == u"yes"};
}

StringBase MakeFilenameElement(WideView path, bool readOnly)
{
    const StringBase startTag = readOnly ? u"<filename readonly=\"yes\">" : u"<filename readonly=\"no\">";
    return startTag + EscapeOptionText(path) + u"</filename>";
}

StringBase WrapBareFileName(WideView text)
{
    return ElementScanner(text).NextElement() ? StringBase(text) : MakeFilenameElement(text, false);
}

} // namespace PLUGIN
