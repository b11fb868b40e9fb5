/*
 * Finds elements, text and attribute values in a DOM tree without changing it. The first child
 * element and the child of a given name come from the shared XML helpers, while the walk along
 * siblings, the joining of text and the attribute lookup are done here. `ChildElements` builds on
 * that walk, and the attribute calls share `itemValue()`, where null means missing. Raw pointers
 * that are returned lead into the tree and last no longer than the nodes they come from.
 */
#include "atfx/DomHelper.h"

#include "atfx/QualifiedName.h"
#include "util/xml/Elements.h"

#include <xercesc/dom/DOMNamedNodeMap.hpp>

namespace ATFX::domHelper {
namespace {

using ov::StringBase;
using ov::WideView;

const XMLCh* itemValue(const xercesc::DOMNamedNodeMap* attributes, const XMLCh* name)
{
    const DOMNode* item = attributes ? attributes->getNamedItem(name) : nullptr;
    return item ? item->getNodeValue() : nullptr;
}

} // namespace

DOMElement* asElement(DOMNode* node)
{
    return node && node->getNodeType() == DOMNode::ELEMENT_NODE ? static_cast<DOMElement*>(node) : nullptr;
}

DOMElement* firstChildElement(const DOMNode* node)
{
    return ov::util::xml::GetFirstChildElement(node);
}

DOMElement* documentElement(const DOMDocument* document)
{
    return firstChildElement(document);
}

DOMElement* nextSiblingElement(const DOMNode* node)
{
    for (DOMNode* next = node ? node->getNextSibling() : nullptr; next; next = next->getNextSibling()) {
        if (DOMElement* element = asElement(next))
            return element;
    }
    return nullptr;
}

DOMElement* childElementByName(const DOMNode* parent, const XMLCh* name)
{
    return ov::util::xml::FindChildElement(parent, name);
}

// Compares the tag as written, so the same namespace under another prefix is not found.
DOMElement* childElementByQualifiedName(const DOMNode* parent, const XMLCh* prefix, const XMLCh* localName)
{
    return childElementByName(parent, QualifiedName(prefix, localName).qualified().c_str());
}

uint32_t countChildElements(const DOMNode* node, const XMLCh* name)
{
    uint32_t count = 0;
    for (ChildElements child(node, name); *child; ++child)
        ++count;
    return count;
}

// Keeps the pointer to `name`, not a copy, so the name must outlive the iteration.
ChildElements::ChildElements(const DOMNode* parent, const XMLCh* name)
    : current_(firstChildElement(parent)), name_(name)
{
    skipOtherNames();
}

ChildElements& ChildElements::operator++()
{
    // Starts from the current element, which must therefore still be in its place: a loop must not
    // remove it before stepping on. At the end, null stays null.
    current_ = nextSiblingElement(current_);
    skipOtherNames();
    return *this;
}

void ChildElements::skipOtherNames()
{
    // For the name `a` among `a b a`, the step from the first `a` lands on `b` and goes on to the
    // last.
    while (name_ && current_ && WideView(current_->getTagName()) != name_)
        current_ = nextSiblingElement(current_);
}

// `ab<!--x-->cd<b/>ef` gives "abcd": the comment is passed over and `b` ends the run.
ElementText::ElementText(const DOMNode* element)
{
    for (const DOMNode* node = element ? element->getFirstChild() : nullptr; node; node = node->getNextSibling()) {
        const DOMNode::NodeType type = node->getNodeType();
        // An element before the text does not end anything: `<b/>ef` gives "ef".
        if (type == DOMNode::ELEMENT_NODE && first_)
            return;
        if (type != DOMNode::TEXT_NODE && type != DOMNode::CDATA_SECTION_NODE)
            continue;
        if (!first_) {
            first_ = node->getNodeValue();
            firstSize_ = static_cast<const xercesc::DOMCharacterData*>(node)->getLength();
            continue;
        }
        // Copying starts with the second piece; until then `first_` points into the tree.
        if (joined_.empty())
            joined_ = first_;
        joined_.Append(node->getNodeValue());
    }
}

DOMText* firstTextChild(const DOMNode* node)
{
    return ov::util::xml::GetFirstTextNode(node);
}

StringBase elementTextString(const DOMNode* element)
{
    return elementText(element).c_str();
}

StringBase childText(const DOMNode* parent, const XMLCh* name)
{
    return elementTextString(childElementByName(parent, name));
}

const XMLCh* attributeValue(const DOMNode* element, const XMLCh* name)
{
    return itemValue(element ? element->getAttributes() : nullptr, name);
}

// A missing attribute and an empty one look alike here; `hasAttribute()` tells them apart.
StringBase getAttribute(const DOMNode* element, const XMLCh* name)
{
    return attributeValue(element, name);
}

bool hasAttribute(const DOMNode* element, const XMLCh* name)
{
    return attributeValue(element, name) != nullptr;
}

StringBase namedItemValue(const xercesc::DOMNamedNodeMap* attributes, const XMLCh* name)
{
    return itemValue(attributes, name);
}

StringBase schemaLocationUrl(WideView path)
{
    StringBase url = path;
    // The per-cent sign goes first, or the "%20" of a blank would become "%2520". `C:\a b\50%.xsd`
    // gives `C:/a%20b/50%25.xsd`. A bare blank would split the path, as the attribute is a list
    // separated by blanks.
    url.ReplaceAll(u"%", u"%25").ReplaceAll(u" ", u"%20").ReplaceAll(u"\\", u"/");
    return url;
}

} // namespace ATFX::domHelper
