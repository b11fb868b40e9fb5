/*
 * Checks the lookups for child elements and the parser that throws on the first error. One small
 * document mixes comments, processing instructions, loose text and names that differ in case, so
 * that each lookup has something to pass over.
 */
#include "util/xml/Elements.h"

#include "support/XmlTest.h"
#include "util/xml/XercesDOMFileParser.h"

#include <xercesc/sax/SAXParseException.hpp>

namespace ov::util::xml {
namespace {

using ElementsTest = test::XmlTest;

std::u16string Texts(ElementIterator elements)
{
    std::u16string texts;
    for (; elements != ElementIterator(); elements.Next())
        texts += GetChildText(elements.get());
    // Stepping on from the end must be harmless.
    elements.Next();
    return texts;
}

TEST_F(ElementsTest, LookUpsSeeOnlyDirectChildrenOfTheExactName)
{
    const XercesDOMFileParser parsed(
        Write("a.xml", "<!--c--><?p i?><r> <B>0</B><b><!--c-->1<!--c-->x</b>t<c>2<d/></c><?b i?><b>3</b> </r>"));
    const xercesc::DOMElement* root = GetDocumentElement(parsed);
    ASSERT_TRUE(root);

    // Skips B, since case counts, and stops at the first piece of text: the comment separates "1"
    // from "x".
    EXPECT_EQ(WideView(GetChildElementText(root, u"b")), u"1");
    EXPECT_EQ(FindChildElement(root, u"d"), nullptr);
    EXPECT_EQ(FindChildElement(root, nullptr), nullptr);
    EXPECT_EQ(GetChildElementText(root, u"missing"), nullptr);
    EXPECT_EQ(GetChildElementText(FindChildElement(root, u"c"), u"d"), nullptr);

    EXPECT_EQ(Texts(ElementIterator::FirstChild(root, u"b")), u"13");
    // A null name accepts all child elements here, while FindChildElement finds nothing for it.
    EXPECT_EQ(Texts(ElementIterator::FirstChild(root, nullptr)), u"0123");
    EXPECT_EQ(Texts(ElementIterator::FirstChild(root, u"d")), u"");
}

TEST_F(ElementsTest, AFileThatCannotBeParsedThrows)
{
    EXPECT_THROW(XercesDOMFileParser(Write("a.xml", "<a><b></a>")), xercesc::SAXParseException);
    EXPECT_THROW(XercesDOMFileParser(Path("missing.xml")), xercesc::SAXParseException);
    // The entity refers to itself and is only declared, not used, yet the parse must fail.
    EXPECT_THROW(XercesDOMFileParser(Write("a.xml", "<!DOCTYPE a [<!ENTITY e '&e;'>]><a/>")),
                 xercesc::SAXParseException);
}

} // namespace
} // namespace ov::util::xml
