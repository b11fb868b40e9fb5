#pragma once

#include "qkt/StringBase.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMText.hpp>

namespace ATFX {

using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMNode;
using xercesc::DOMText;

/// Reading a DOM tree; atfx/DomBuilder.h has the other half. Names compare exactly. What is missing is null or empty,
/// and a null node has no children, text or attributes, so calls can be chained.
namespace domHelper {

DOMElement* asElement(DOMNode* node);
DOMElement* firstChildElement(const DOMNode* node);
DOMElement* documentElement(const DOMDocument* document);
DOMElement* nextSiblingElement(const DOMNode* node);
DOMElement* childElementByName(const DOMNode* parent, const XMLCh* name);
DOMElement* childElementByQualifiedName(const DOMNode* parent, const XMLCh* prefix, const XMLCh* localName);
uint32_t countChildElements(const DOMNode* node, const XMLCh* name = nullptr);

/// The child elements of one name, or all of them: `for (DOMElement* item : ChildElements(parent, u"item"))`.
class ChildElements {
public:
    explicit ChildElements(const DOMNode* parent, const XMLCh* name = nullptr);

    DOMElement* operator*() const { return current_; }
    ChildElements& operator++();
    bool operator==(std::nullptr_t) const { return current_ == nullptr; }

    ChildElements begin() const { return *this; }
    std::nullptr_t end() const { return nullptr; }

private:
    void skipOtherNames();

    DOMElement* current_;
    const XMLCh* name_;
};

/// The text of an element: its first run of text and CDATA, which a comment does not end. A text in one piece is not
/// copied, so the tree must outlive this object.
class ElementText {
public:
    explicit ElementText(const DOMNode* element);

    /// Null for an element without text.
    const XMLCh* get() const { return joined_.empty() ? first_ : joined_.c_str(); }
    /// Empty for an element without text.
    const XMLCh* c_str() const { return first_ ? get() : u""; }
    /// `c_str()` with its length, which the text nodes know.
    ov::WideView view() const { return {c_str(), joined_.empty() ? firstSize_ : joined_.size()}; }

private:
    const XMLCh* first_ = nullptr;
    size_t firstSize_ = 0;
    ov::StringBase joined_;
};

DOMText* firstTextChild(const DOMNode* node);
inline ElementText elementText(const DOMNode* element)
{
    return ElementText(element);
}
ov::StringBase elementTextString(const DOMNode* element);
ov::StringBase childText(const DOMNode* parent, const XMLCh* name);

const XMLCh* attributeValue(const DOMNode* element, const XMLCh* name);
ov::StringBase getAttribute(const DOMNode* element, const XMLCh* name);
bool hasAttribute(const DOMNode* element, const XMLCh* name);
ov::StringBase namedItemValue(const xercesc::DOMNamedNodeMap* attributes, const XMLCh* name);

/// A path as `xsi:schemaLocation` takes it: with slashes, and with blanks and per-cent signs escaped.
ov::StringBase schemaLocationUrl(ov::WideView path);

} // namespace domHelper
} // namespace ATFX
