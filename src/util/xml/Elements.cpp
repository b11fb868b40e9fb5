/*
 * Finds children of a DOM node by type and name, and walks siblings of one name. The child lookups
 * rest on `FirstChildOfType`, which passes a null parent on as a null result. `ElementIterator`
 * uses the same sibling search and holds null once the walk is over.
 */
#include "util/xml/Elements.h"

namespace ov::util::xml {
namespace {

using xercesc::DOMElement;
using xercesc::DOMNode;

/// The first node of the type among `node` and the siblings behind it.
DOMNode* FirstOfType(DOMNode* node, DOMNode::NodeType type)
{
    while (node && node->getNodeType() != type)
        node = node->getNextSibling();
    return node;
}

DOMNode* FirstChildOfType(const DOMNode* parent, DOMNode::NodeType type)
{
    return parent ? FirstOfType(parent->getFirstChild(), type) : nullptr;
}

bool HasName(const DOMNode& node, WideView name)
{
    // For an element this is the qualified name, prefix included.
    const XMLCh* nodeName = node.getNodeName();
    return nodeName && name == nodeName;
}

} // namespace

DOMElement* GetFirstChildElement(const DOMNode* node)
{
    return static_cast<DOMElement*>(FirstChildOfType(node, DOMNode::ELEMENT_NODE));
}

DOMElement* FindChildElement(const DOMNode* node, const XMLCh* name)
{
    // A null name finds nothing here, while `ElementIterator` takes it to mean every element.
    DOMElement* child = name ? GetFirstChildElement(node) : nullptr;
    while (child && !HasName(*child, name))
        child = child->getNextElementSibling();
    return child;
}

xercesc::DOMText* GetFirstTextNode(const DOMNode* node)
{
    // A CDATA section has a node type of its own and is passed over.
    return static_cast<xercesc::DOMText*>(FirstChildOfType(node, DOMNode::TEXT_NODE));
}

const XMLCh* GetChildText(const DOMNode* node)
{
    const DOMNode* text = GetFirstTextNode(node);
    return text ? text->getNodeValue() : nullptr;
}

const XMLCh* GetChildElementText(const DOMNode* node, const XMLCh* name)
{
    return GetChildText(FindChildElement(node, name));
}

ElementIterator::ElementIterator(DOMNode* node, const XMLCh* name) : node_(node), name_(name)
{
    if (node_ && !Accepts(*node_))
        Next();
}

ElementIterator ElementIterator::FirstChild(const DOMNode* parent, const XMLCh* name)
{
    return {GetFirstChildElement(parent), name};
}

void ElementIterator::Next()
{
    // Among the siblings a, b, a with the name `a`, a step from the first passes b and stops at
    // the last. The next step leaves null, which equals a default-constructed iterator.
    while (node_) {
        node_ = FirstOfType(node_->getNextSibling(), DOMNode::ELEMENT_NODE);
        if (node_ && Accepts(*node_))
            return;
    }
}

bool ElementIterator::Accepts(const DOMNode& node) const
{
    return name_.empty() || HasName(node, name_);
}

} // namespace ov::util::xml
