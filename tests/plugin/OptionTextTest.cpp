/*
 * Checks the small parsers that take option text apart: a scanner for elements, a reader for
 * attributes, a tokenizer and the wrapping of file names in XML. The first two tests join what a
 * parser returns into one string, so that order, names and values are compared at once.
 */
#include "plugin/OptionText.h"

#include "plugin/ElementScanner.h"
#include "plugin/StringTokenizer.h"

#include <gtest/gtest.h>

namespace PLUGIN {
namespace {

TEST(ElementScanner, VisitsTopLevelElementsUntilOneIsMalformed)
{
    // Text between elements is skipped, and blanks and tabs around the content are trimmed, but
    // line breaks are kept. An element ends at the first matching end tag, so the nested a yields
    // its inner start tag and 1, and the leftover end tag stops the scan before b.
    const std::pair<WideView, WideView> cases[] = {
        {u"x <a k=v>\t 1 2 </a> > <b> \t</b>", u"a|k=v|1 2;b||;"},
        {u"<a>\n1\n</a>", u"a||\n1\n;"},
        {u"<a><b>1</b></a>", u"a||<b>1</b>;"},
        {u"<a><a>1</a></a><b>2</b>", u"a||<a>1;"},
        {u"<a>1</a><x/><b>2</b>", u"a||1;"},
        {u"<a>1</A>", u""},
        {u"<a", u""},
        {u"a>", u""},
    };
    for (const auto& [text, expected] : cases) {
        StringBase seen;
        ElementScanner scanner(text);
        while (const auto element = scanner.NextElement())
            seen = seen + element->name + u"|" + element->attributeText + u"|" + element->content + u";";
        EXPECT_EQ(seen.view(), expected);
    }
}

TEST(OptionText, AttributesNeedNoQuotesAndKeepBlanksInsideThem)
{
    // Names match regardless of case: the later A=2 replaces the value but keeps the first
    // spelling, giving a=2. A quote left open runs to the end of the text.
    const std::pair<WideView, WideView> cases[] = {
        {u"", u""},
        {u"a=\"x  y\" b", u"a=x  y;b=;"},
        {u"a = 'x\ty z'\tb=2 c=\"\"", u"a=x y z;b=2;c=;"},
        {u"a=1 A=2", u"a=2;"},
        {u"a=\" x\" b=\"open", u"a= x;b=open;"},
    };
    for (const auto& [text, expected] : cases) {
        StringBase seen;
        for (const auto& [name, value] : ParseAttributes(text))
            seen += name + u"=" + value + u";";
        EXPECT_EQ(seen.view(), expected);
    }
}

TEST(StringTokenizer, TellsAnEmptyTokenFromNone)
{
    EXPECT_EQ(StringTokenizer(u"  ").NextToken(u" ", u" "), std::nullopt);

    StringTokenizer tokens(u" =x= y = z");
    EXPECT_EQ(tokens.NextToken(u" ", u"="), u"");
    EXPECT_EQ(tokens.NextToken(u" ", u"="), u"x");
    EXPECT_EQ(tokens.NextToken(u" ", u""), u"y = z");
    EXPECT_EQ(tokens.NextToken(u"", u""), std::nullopt);
}

TEST(OptionText, AnyFileNameSurvivesItsElement)
{
    // The second path already looks escaped and must still come back unchanged, so reading may
    // undo one level of escaping and no more.
    for (const WideView path : {u"/d/a&b <1>.atfx", u"&amp;lt; &quot; '\""}) {
        EXPECT_EQ(ReadFilenameElement(WrapBareFileName(path)).path.view(), path);
        EXPECT_FALSE(ReadFilenameElement(WrapBareFileName(path)).readOnly);
        EXPECT_TRUE(ReadFilenameElement(WrapBareFileName(MakeFilenameElement(path, true))).readOnly);
    }
    EXPECT_EQ(XmlUnescape(u"&apos;&quot;&#65;").view(), u"'\"&#65;");
}

} // namespace
} // namespace PLUGIN
