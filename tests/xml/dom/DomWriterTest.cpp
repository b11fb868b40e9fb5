/*
 * Compares writeNode with the serializer of Xerces, which serves as the reference for its output.
 * One generated document holds the difficult texts. It is written by both, with and without pretty
 * printing, and the results must agree byte for byte. XML 1.1 documents are checked in another
 * way, by writing them, parsing the result and comparing the two trees.
 */
#include "xml/dom/DomWriter.h"

#include "support/XmlTest.h"
#include "util/xml/Parse.h"
#include "util/xml/XercesDOMFileParser.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>

#include <memory>
#include <string>

namespace ov::xml::dom {
namespace {

using util::xml::DocumentPtr;

/// One element a text: every character a document may hold on its own, and in the midst of numbers, a long list of
/// numbers, texts of line ends and indentation, and texts beyond ASCII.
DocumentPtr DocumentOfTexts()
{
    DocumentPtr document(xercesc::DOMImplementation::getImplementation()->createDocument(nullptr, u"a", nullptr));
    xercesc::DOMElement* root = document->getDocumentElement();
    // Each text gets its own element with an attribute, followed by loose white space, so the
    // root's children alternate between elements and text nodes.
    const auto add = [&](const std::u16string& text) {
        xercesc::DOMElement* element = document->createElement(u"v");
        element->setAttribute(u"n", u"1 2");
        element->appendChild(document->createTextNode(text.c_str()));
        root->appendChild(element);
        root->appendChild(document->createTextNode(u"\n  "));
    };
    for (char16_t character = u'\t'; character < 0x80; ++character) {
        // Below the space, XML 1.0 allows only tab, line feed and carriage return. Other control
        // characters would make the document invalid.
        if (character == u'\t' || character == u'\n' || character == u'\r' || character >= u' ') {
            add(std::u16string(1, character));
            // Puts the character between numbers as well, so that a shortcut for lists of numbers
            // has to notice it in the middle.
            add(u"1.5 -2e-05 " + std::u16string(1, character) + u" NaN");
        }
    }
    std::u16string numbers;
    // 20,000 times 11 characters make 220,000, enough to run past a buffer of ordinary size.
    for (int i = 0; i < 20'000; ++i)
        numbers += u"-1.25e+300 ";
    add(numbers);
    // The same long list with the one character to escape at its very end, where a decision made
    // from the start of the text would miss it.
    add(numbers + u"&");
    add(u"");
    add(u"\u00B0 \u20AC \U0001F600 \uFFFD");
    // Must remain the last text added, because the UTF-16 test picks its element from the end of
    // the document.
    add(u"]]> 'x' \"y\"");
    return document;
}

/// What the serializer writes of itself, set up as our writer sets it up.
std::string SerializerOutput(const xercesc::DOMNode& node, bool pretty)
{
    xercesc::DOMImplementation* implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS");
    // Objects from the implementation are given back with release, not delete, hence the deleters
    // here and below.
    const std::unique_ptr<xercesc::DOMLSSerializer, void (*)(xercesc::DOMLSSerializer*)> writer(
        implementation->createLSSerializer(), [](xercesc::DOMLSSerializer* object) { object->release(); });
    const std::unique_ptr<xercesc::DOMLSOutput, void (*)(xercesc::DOMLSOutput*)> output(
        implementation->createLSOutput(), [](xercesc::DOMLSOutput* object) { object->release(); });
    writer->setNewLine(u"\n");
    writer->getDomConfig()->setParameter(xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, pretty);
    xercesc::MemBufFormatTarget target;
    output->setEncoding(u"UTF-8");
    output->setByteStream(&target);
    EXPECT_TRUE(writer->write(&node, output.get()));
    // Takes the length from the target, so the bytes are compared in full and not just up to a
    // zero.
    return {reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen()};
}

std::string WrittenOutput(const xercesc::DOMNode& node, bool pretty)
{
    xercesc::MemBufFormatTarget target;
    writeNode(node, u"UTF-8", target, {.prettyPrint = pretty});
    return {reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen()};
}

using DomWriterTest = test::XmlTest;

TEST_F(DomWriterTest, WritesEveryTextAsTheSerializerDoes)
{
    const DocumentPtr document = DocumentOfTexts();
    for (const bool pretty : {false, true}) {
        const std::string expected = SerializerOutput(*document, pretty);
        EXPECT_EQ(WrittenOutput(*document, pretty), expected) << "pretty " << pretty;
        // A single element is written without an XML declaration, so it is compared separately
        // from the whole document.
        EXPECT_EQ(WrittenOutput(*document->getDocumentElement()->getFirstChild(), pretty),
                  SerializerOutput(*document->getDocumentElement()->getFirstChild(), pretty));
    }
}

TEST_F(DomWriterTest, TextsGoBetweenTheirTagsInUtf16)
{
    const DocumentPtr document = DocumentOfTexts();
    // The last child is the loose white space, and the element with the last text stands before
    // it.
    const StringBase text = writeToString(*document->getDocumentElement()->getLastChild()->getPreviousSibling());
    EXPECT_EQ(text.view(), u"<v n=\"1 2\">]]&gt; 'x' \"y\"</v>");
    const xercesc::DOMNode* numbers = document->getDocumentElement()->getElementsByTagName(u"v")->item(0);
    // The first text is the tab. Inside an element it stays as it is, though in an attribute it
    // would need a reference.
    EXPECT_EQ(writeToString(*numbers).view(), u"<v n=\"1 2\">\t</v>");
}

TEST_F(DomWriterTest, AnXml11DocumentKeepsTheCharactersThatOnlyAReferenceCarries)
{
    // Restricted characters, line ends that a parse reads as line feeds, and the escapes beside them.
    const std::string references = "<a b=\"&#x1;&#x85;&#x9;&#xA;&#xD;&amp;&quot;&lt;>'\" c=\"plain\">"
                                   "x&#x1;y&#x85;z&#x9F;&#x7F;&#x2028;&#xD;\n&lt;&amp;&gt;\"'\u00B0\U0001F600"
                                   "<v>&#x1F;</v><w d=\"&#xB;\"/></a>";
    // Contains no restricted character, so the output of the serializer can serve as a reference
    // again. U+2029 is not a line end in XML 1.1 and stays bare, unlike U+2028 above.
    const std::string plain = "<a b=\"&#x9;\u2029\">x\u00B0\u2029&#xD;<v>1 2</v></a>";
    for (const std::string& element : {references, plain}) {
        const util::xml::XercesDOMFileParser parsed(
            Write("in.xml", "<?xml version=\"1.1\" encoding=\"UTF-8\"?>" + element));
        const xercesc::DOMDocument& document = *parsed.getDocument();
        const std::string written = WrittenOutput(document, false);
        // The input already uses the exact form the writer chooses for each reference, so the
        // element must come back unchanged.
        EXPECT_EQ(written, "<?xml version=\"1.1\" encoding=\"UTF-8\" standalone=\"no\" ?>" + element);
        if (element == plain) {
            EXPECT_EQ(written, SerializerOutput(document, false));
        }

        // Parsing once more shows that the references carry the characters themselves. A bare
        // U+0085 or U+2028 would come back as a line feed.
        const util::xml::XercesDOMFileParser again(Write("out.xml", written));
        for (const char16_t* name : {u"a", u"v", u"w"}) {
            const auto* before = document.getElementsByTagName(name)->item(0);
            const auto* after = again.getDocument()->getElementsByTagName(name)->item(0);
            // The plain text has no w element, so there is nothing to compare.
            if (!before)
                continue;
            EXPECT_EQ(std::u16string_view(after->getTextContent()), before->getTextContent());
            // An attribute that an element lacks reads as an empty string on both sides, so both
            // names can be asked of each element.
            for (const char16_t* attribute : {u"b", u"d"})
                EXPECT_EQ(std::u16string_view(static_cast<const xercesc::DOMElement*>(after)->getAttribute(attribute)),
                          static_cast<const xercesc::DOMElement*>(before)->getAttribute(attribute));
        }
    }
}

} // namespace
} // namespace ov::xml::dom
