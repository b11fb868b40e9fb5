#pragma once

#include "qkt/StringBase.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMText.hpp>

/// Looking among the children of a DOM node. Names compare exactly. What is not there is null, and a null node has no
/// children, so calls can be chained.
namespace ov::util::xml {

xercesc::DOMElement* GetFirstChildElement(const xercesc::DOMNode* node);
xercesc::DOMElement* FindChildElement(const xercesc::DOMNode* node, const XMLCh* name);

xercesc::DOMText* GetFirstTextNode(const xercesc::DOMNode* node);
/// The value of the first text child only.
const XMLCh* GetChildText(const xercesc::DOMNode* node);
const XMLCh* GetChildElementText(const xercesc::DOMNode* node, const XMLCh* name);

/// Walks the sibling elements of one name, or all of them when the name is null or empty.
class ElementIterator {
public:
    /// The end of every walk.
    ElementIterator() = default;
    /// Starts at `node`, of whatever type, if it has the name; otherwise at the next element that has.
    ElementIterator(xercesc::DOMNode* node, const XMLCh* name);
    static ElementIterator FirstChild(const xercesc::DOMNode* parent, const XMLCh* name);

    void Next();
    xercesc::DOMNode* get() const { return node_; }
    bool operator==(const ElementIterator& other) const { return node_ == other.node_; }

private:
    bool Accepts(const xercesc::DOMNode& node) const;

    xercesc::DOMNode* node_ = nullptr;
    StringBase name_;
};

} // namespace ov::util::xml
