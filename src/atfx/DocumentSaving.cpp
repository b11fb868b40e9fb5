/*
 * Writes a DOM tree as indented UTF-8 text, replacing the target file at the end. The tree itself
 * is changed first: old blank text is removed and new line breaks are inserted as text nodes. Then
 * the XML declaration and each top-level node are written through a buffered target.
 */
#include "atfx/DocumentSaving.h"

#include "atfx/DomBuilder.h"
#include "platform/ReplacementFile.h"
#include "platform/TextFile.h"
#include "xml/dom/DomWriter.h"

namespace ATFX {
namespace {

class TextFileTarget final : public xercesc::XMLFormatTarget {
public:
    explicit TextFileTarget(ov::platform::FileHandle file) : writer_(file) {}

    void writeChars(const XMLByte* data, XMLSize_t count, xercesc::XMLFormatter*) override
    {
        writer_.WriteText({reinterpret_cast<const char*>(data), count});
    }
    void flush() override { writer_.Flush(); }

private:
    ov::platform::BufferedWriter writer_;
};

/// Removes the old indentation. False, with nothing removed, for an element whose text matters.
bool unindent(DOMElement& element)
{
    // An element without child elements holds a value, whose blanks must stay.
    if (!domHelper::firstChildElement(&element))
        return false;
    // All children are checked before the first is removed, so mixed content is left whole.
    for (const DOMNode* child = element.getFirstChild(); child; child = child->getNextSibling()) {
        const auto type = child->getNodeType();
        if (type == DOMNode::CDATA_SECTION_NODE ||
            (type == DOMNode::TEXT_NODE &&
             ov::WideView(child->getNodeValue()).find_first_not_of(u" \t\r\n") != ov::WideView::npos))
            return false;
    }
    for (DOMNode* next = element.getFirstChild(); next;) {
        // The next sibling is fetched first, because a removed node no longer leads to it.
        DOMNode* child = std::exchange(next, next->getNextSibling());
        if (child->getNodeType() == DOMNode::TEXT_NODE)
            domHelper::removeNode(child);
    }
    return true;
}

/// `margin` is the line break and the blanks in front of the element's own tags. The parser bounds the depth.
void indent(DOMDocument& document, DOMElement& element, std::u16string& margin)
{
    constexpr size_t kStep = 2;
    // An element left alone here is not descended into, so everything below it stays as it is too.
    if (!unindent(element))
        return;
    // With "\n" for the root, its children get a line break and 2 blanks, their children 4.
    margin.append(kStep, u' ');
    for (DOMNode* child = element.getFirstChild(); child; child = child->getNextSibling()) {
        element.insertBefore(document.createTextNode(margin.c_str()), child);
        if (DOMElement* inner = domHelper::asElement(child))
            indent(document, *inner, margin);
    }
    // Gives the caller its margin back, and puts the closing tag in line with the opening one.
    margin.resize(margin.size() - kStep);
    element.appendChild(document.createTextNode(margin.c_str()));
}

} // namespace

void writeDocument(DOMDocument& document, ov::platform::FileHandle file)
{
    DOMElement& root = *document.getDocumentElement();
    std::u16string margin = u"\n";
    indent(document, root, margin);

    TextFileTarget target(file);
    const auto write = [&](std::string_view text) {
        target.writeChars(reinterpret_cast<const XMLByte*>(text.data()), text.size(), nullptr);
    };
    write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n");
    // Goes through the document's own children, so comments beside the root element are written as
    // well.
    for (const DOMNode* node = document.getFirstChild(); node; node = node->getNextSibling()) {
        ov::xml::dom::writeNode(*node, u"UTF-8", target, {});
        write("\n");
    }
    // Buffered text must reach the file before saveDocument commits it.
    target.flush();
}

void saveDocument(DOMDocument& document, ov::WideView path)
{
    ov::platform::ReplacementFile replacement(path);
    writeDocument(document, replacement.file());
    // Comes last, so an exception while writing skips the replacement.
    replacement.Commit();
}

} // namespace ATFX
