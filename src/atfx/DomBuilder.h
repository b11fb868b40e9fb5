#pragma once

#include "atfx/DomHelper.h"

#include <xercesc/sax/AttributeList.hpp>

/// Building and changing a DOM tree. A parent is an element or a document; any other node, or null, gets no child, and
/// the answer is null. An empty or null namespace means none. What the DOM throws, such as for a bad name, passes on.
namespace ATFX::domHelper {

DOMElement* appendElementNS(DOMNode* parent, const XMLCh* space, const XMLCh* qualifiedName);
DOMElement* appendElement(DOMNode* parent, const XMLCh* name);
DOMElement* insertChildElement(DOMElement* parent, DOMNode* before, const XMLCh* name);
/// Finds the child, or appends it to an element that lacks it.
DOMElement* childElement(DOMNode* parent, const XMLCh* name);

inline DOMElement* appendChildElement(DOMElement* parent, const XMLCh* name)
{
    return appendElement(parent, name);
}
inline DOMElement* appendChildElementNS(DOMElement* parent, const XMLCh* space, const XMLCh* qualifiedName)
{
    return appendElementNS(parent, space, qualifiedName);
}
inline DOMElement* createRootElement(DOMDocument* document, const XMLCh* name)
{
    return appendElement(document, name);
}
inline DOMElement* createRootElementNS(DOMDocument* document, const XMLCh* space, const XMLCh* qualifiedName)
{
    return appendElementNS(document, space, qualifiedName);
}

DOMText* appendText(DOMElement* element, const XMLCh* text);
/// Changes the first text child, or appends one.
DOMText* setText(DOMElement* element, const XMLCh* text);
void setChildText(DOMElement* parent, const XMLCh* name, const XMLCh* text);
DOMElement* appendTextElement(DOMNode* parent, const XMLCh* name, const XMLCh* text);
DOMElement* appendTextElementNS(DOMNode* parent, const XMLCh* space, const XMLCh* qualifiedName, const XMLCh* text);

/// Puts "_" for everything that XML cannot hold: most control characters, half a surrogate pair, U+FFFE and U+FFFF.
ov::StringBase sanitized(ov::WideView text);
void sanitizeText(DOMText* text);
DOMText* setSanitizedText(DOMElement* element, ov::WideView text);
DOMElement* appendSanitizedTextElement(DOMNode* parent, const XMLCh* name, ov::WideView text);

/// Replaces an attribute of the same name by a new node.
xercesc::DOMAttr* setAttribute(DOMElement* element, const XMLCh* name, const XMLCh* value);
xercesc::DOMAttr* setAttributeNS(DOMElement* element, const XMLCh* space, const XMLCh* qualifiedName,
                                 const XMLCh* value);
/// Keeps the node of an attribute that exists.
void updateAttribute(DOMElement* element, const XMLCh* name, const XMLCh* value);
void removeAttribute(DOMElement* element, const XMLCh* name);
void copyAttributes(const DOMElement* source, DOMElement* target);

void addAttributes(DOMElement* element, const xercesc::AttributeList& attributes);
/// Drops the prefixes; an attribute that had one goes into the namespace.
void addAttributesNS(DOMElement* element, const XMLCh* space, const xercesc::AttributeList& attributes);
DOMElement* appendElementWithAttributes(DOMNode* parent, const XMLCh* name, const xercesc::AttributeList& attributes);
DOMElement* appendElementWithAttributesNS(DOMNode* parent, const XMLCh* space, const XMLCh* qualifiedName,
                                          const xercesc::AttributeList& attributes);

/// Appends deep copies of the source's children, which may belong to another document.
void importChildren(const DOMNode* source, DOMNode* target);
/// Detaches and releases the node.
void removeNode(DOMNode* node);

} // namespace ATFX::domHelper
