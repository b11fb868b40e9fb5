/*
 * Checks the helpers that search, read and change a DOM tree, and the splitting and escaping of
 * names. Most tests parse a small document through the fixture, call helpers on its root and
 * compare text or the tree written back as XML.
 */
#include "ReadFixture.h"
#include "atfx/DocumentParsing.h"
#include "atfx/DomBuilder.h"
#include "atfx/QualifiedName.h"
#include "xml/dom/DomWriter.h"

#include <xercesc/dom/DOMAttr.hpp>

namespace ATFX {
namespace {

using namespace domHelper;

class DomHelper : public ReadTest {
protected:
    // The fixture keeps the document, and the returned root lives inside it. The next call
    // replaces that document, so elements from an earlier call must not be used afterwards.
    DOMElement* Parse(const std::string& xml)
    {
        document = parseDocument(Write("tree.xml", xml), log);
        return documentElement(document.get());
    }
    static std::string Xml(const DOMNode* node) { return Utf8(ov::xml::dom::writeToString(*node)); }

    DocumentPtr document;
};

TEST_F(DomHelper, TextRunsThroughCdataAndCommentsUpToTheNextElement)
{
    // Text starts at the first text or CDATA node, even behind an element as in `<x/>a`, and ends
    // at the next element. Comments and processing instructions inside the run are skipped without
    // splitting it.
    const std::pair<const char*, const char*> cases[] = {
        {"<![CDATA[a<b]]>", "a<b"}, {"1 2<!-- note --> 3<![CDATA[4]]><?pi?>5", "1 2 345"},
        {" a <x>b</x>c", " a "},    {"<x/>a", "a"},
        {"<![CDATA[]]>a", "a"},     {"", ""},
    };
    for (const auto& [content, text] : cases) {
        const ElementText found(Parse(Tag("r", content)));
        EXPECT_EQ(Utf8(found.c_str()), text);
        EXPECT_EQ(found.view(), ov::WideView(found.c_str())) << content;
    }
    EXPECT_EQ(elementText(Parse("<r><!-- none --></r>")).get(), nullptr);
    EXPECT_TRUE(elementText(Parse("<r><!-- none --></r>")).view().empty());
}

TEST_F(DomHelper, WhatIsMissingIsNullOrEmpty)
{
    const DOMElement* root = Parse("<r empty=''>t<A/><p:a>1</p:a><a>2</a><a>3</a></r>");
    EXPECT_EQ(Utf8(childText(root, u"a")), "2");
    EXPECT_EQ(Utf8(elementTextString(childElementByQualifiedName(root, u"p", u"a"))), "1");
    EXPECT_EQ(countChildElements(root), 4u);
    EXPECT_EQ(countChildElements(root, u"a"), 2u);
    EXPECT_TRUE(hasAttribute(root, u"empty"));
    EXPECT_FALSE(hasAttribute(root, u"other"));
    EXPECT_TRUE(childText(childElementByName(root, u"b"), u"c").empty());
    EXPECT_TRUE(getAttribute(nullptr, u"name").empty());
    // A text node cannot have children, so the helper reports this with null.
    EXPECT_EQ(appendTextElement(firstTextChild(root), u"x", u"y"), nullptr);
}

TEST_F(DomHelper, BuildsAndChangesATree)
{
    DOMElement* root = Parse("<r a='1' b='2'><old>x</old><gone/></r>");
    removeNode(childElement(root, u"gone"));
    setChildText(root, u"old", u"y");
    setChildText(root, u"new", u"z");
    DOMElement* first = insertChildElement(root, firstChildElement(root), u"first");
    sanitizeText(appendText(first, u"a\f\tb"));
    appendSanitizedTextElement(root, u"s", u"\x01");
    setAttribute(root, u"a", u"3");
    removeAttribute(root, u"b");
    // `b` is gone by now, so `first` receives just a="3". It is a copy: the later change of the
    // root to 4 leaves it at 3.
    copyAttributes(root, first);
    updateAttribute(root, u"a", u"4");
    // Source and target are the same element, so the import must stop at the children present at
    // the start. The text then appears twice.
    importChildren(first, first);
    EXPECT_THAT(Xml(root),
                HasSubstr("<r a=\"4\"><first a=\"3\">a_\tba_\tb</first><old>y</old><new>z</new><s>_</s></r>"));

    DOMElement* spaced = appendTextElementNS(root, u"urn:x", u"x:e", u"t");
    EXPECT_EQ(Utf8(spaced->getNamespaceURI()), "urn:x");
    setAttributeNS(spaced, u"urn:y", u"y:k", u"v");
    copyAttributes(spaced, first);
    EXPECT_EQ(Utf8(first->getAttributeNS(u"urn:y", u"k")), "v");
}

TEST(DomNames, SplitAtTheFirstColonAndEscapeForALocation)
{
    const QualifiedName name(u"a:b:c");
    EXPECT_EQ(Utf8(name.localName()), "b:c");
    EXPECT_EQ(Utf8(name.qualified()), "a:b:c");
    EXPECT_EQ(Utf8(QualifiedName(u"abc").qualified()), "abc");
    // The percent sign has to be escaped too, or it would read as the start of an escape sequence.
    EXPECT_EQ(Utf8(schemaLocationUrl(u"C:\\My Data\\100%.xsd")), "C:/My%20Data/100%25.xsd");
}

} // namespace
} // namespace ATFX
