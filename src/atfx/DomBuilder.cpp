/*
 * Makes, changes and removes nodes of a Xerces-C DOM tree. New elements come from
 * `insertElement()`, which asks `factoryFor()` for the document that must create them; the calls
 * without a namespace pass null for it and share the path of those with one. A null or unsuitable
 * parent yields a null element, which the calls for text and attributes then take without effect,
 * so building steps can follow one another unchecked. Nodes belong to their document, and one that
 * is replaced or removed here is released through `removeNode()`, which ends the life of pointers
 * to it.
 */
#include "atfx/DomBuilder.h"

#include "atfx/QualifiedName.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include <xercesc/util/XMLChar.hpp>

namespace ATFX::domHelper {
namespace {

using ov::StringBase;
using xercesc::AttributeList;
using xercesc::DOMAttr;

bool isEmpty(const XMLCh* text)
{
    return !text || !*text;
}

/// The document that makes the children of a node, if it can have elements among them.
DOMDocument* factoryFor(DOMNode* parent)
{
    // A document has no owner document, so it must answer for itself before the general case.
    if (parent && parent->getNodeType() == DOMNode::DOCUMENT_NODE)
        return static_cast<DOMDocument*>(parent);
    return asElement(parent) ? parent->getOwnerDocument() : nullptr;
}

// A null `before` appends. Any other must be a child of `parent`, or the DOM throws.
DOMElement* insertElement(DOMNode* parent, DOMNode* before, const XMLCh* space, const XMLCh* name)
{
    DOMDocument* document = factoryFor(parent);
    if (!document)
        return nullptr;
    // `createElement()` gives a node without namespace and local name, so a colon in its name is
    // just a character there.
    DOMElement* element = isEmpty(space) ? document->createElement(name) : document->createElementNS(space, name);
    parent->insertBefore(element, before);
    return element;
}

} // namespace

DOMElement* appendElementNS(DOMNode* parent, const XMLCh* space, const XMLCh* qualifiedName)
{
    return insertElement(parent, nullptr, space, qualifiedName);
}

DOMElement* appendElement(DOMNode* parent, const XMLCh* name)
{
    return appendElementNS(parent, nullptr, name);
}

DOMElement* insertChildElement(DOMElement* parent, DOMNode* before, const XMLCh* name)
{
    return insertElement(parent, before, nullptr, name);
}

DOMElement* childElement(DOMNode* parent, const XMLCh* name)
{
    DOMElement* child = childElementByName(parent, name);
    // A document is searched too, but gets no new element: `asElement()` turns it into null, and
    // so the answer is null.
    return child ? child : appendElement(asElement(parent), name);
}

DOMText* appendText(DOMElement* element, const XMLCh* text)
{
    DOMDocument* document = factoryFor(element);
    return document ? static_cast<DOMText*>(element->appendChild(document->createTextNode(text))) : nullptr;
}

// Later text nodes and child elements stay: "x" set on `a<b/>c` gives `x<b/>c`.
DOMText* setText(DOMElement* element, const XMLCh* text)
{
    DOMText* node = firstTextChild(element);
    if (!node)
        return appendText(element, text);
    node->setNodeValue(text);
    return node;
}

void setChildText(DOMElement* parent, const XMLCh* name, const XMLCh* text)
{
    setText(childElement(parent, name), text);
}

DOMElement* appendTextElement(DOMNode* parent, const XMLCh* name, const XMLCh* text)
{
    return appendTextElementNS(parent, nullptr, name, text);
}

DOMElement* appendTextElementNS(DOMNode* parent, const XMLCh* space, const XMLCh* qualifiedName, const XMLCh* text)
{
    DOMElement* element = appendElementNS(parent, space, qualifiedName);
    appendText(element, text);
    return element;
}

// Replaces unit by unit, so the length stays and an index means the same place in `text` and
// `clean`. A NUL becomes "_" as well, so callers that pass on `c_str()` lose nothing behind it.
StringBase sanitized(ov::WideView text)
{
    StringBase clean = text;
    for (uint32_t at = 0; at < clean.size(); ++at) {
        if (xercesc::XMLChar1_0::isXMLChar(text[at]))
            continue;
        // Half a pair fails the test for a single unit, so both halves are tested together and the
        // second is skipped. D83D DE00 stays, while D83D before "b" gives "_b".
        if (at + 1 < text.size() && xercesc::XMLChar1_0::isXMLChar(text[at], text[at + 1]))
            ++at;
        else
            clean[at] = u'_';
    }
    return clean;
}

void sanitizeText(DOMText* text)
{
    if (text)
        text->setNodeValue(sanitized(text->getNodeValue()).c_str());
}

DOMText* setSanitizedText(DOMElement* element, ov::WideView text)
{
    return setText(element, sanitized(text).c_str());
}

DOMElement* appendSanitizedTextElement(DOMNode* parent, const XMLCh* name, ov::WideView text)
{
    return appendTextElement(parent, name, sanitized(text).c_str());
}

DOMAttr* setAttribute(DOMElement* element, const XMLCh* name, const XMLCh* value)
{
    return setAttributeNS(element, nullptr, name, value);
}

DOMAttr* setAttributeNS(DOMElement* element, const XMLCh* space, const XMLCh* qualifiedName, const XMLCh* value)
{
    DOMDocument* document = factoryFor(element);
    if (!document)
        return nullptr;
    const bool plain = isEmpty(space);
    DOMAttr* node =
        plain ? document->createAttribute(qualifiedName) : document->createAttributeNS(space, qualifiedName);
    // The value is set before the old attribute goes, as `value` may point into that one.
    node->setValue(value);
    // The DOM hands back the attribute that was replaced, or null, and leaves its release to the
    // caller. With a namespace, it matches by namespace and local name, so one with another prefix
    // is replaced too.
    removeNode(plain ? element->setAttributeNode(node) : element->setAttributeNodeNS(node));
    return node;
}

// Pointers to the attribute node stay valid here, which `setAttribute()` does not grant.
void updateAttribute(DOMElement* element, const XMLCh* name, const XMLCh* value)
{
    if (element)
        element->setAttribute(name, value);
}

void removeAttribute(DOMElement* element, const XMLCh* name)
{
    if (element)
        element->removeAttribute(name);
}

// Attributes of the target under other names stay.
void copyAttributes(const DOMElement* source, DOMElement* target)
{
    const xercesc::DOMNamedNodeMap* attributes = source ? source->getAttributes() : nullptr;
    for (XMLSize_t i = 0; attributes && i < attributes->getLength(); ++i) {
        const DOMNode* attribute = attributes->item(i);
        // An attribute without a prefix is made by its plain name, also `xmlns`, which has a
        // namespace of its own in the DOM.
        const XMLCh* space = isEmpty(attribute->getPrefix()) ? nullptr : attribute->getNamespaceURI();
        setAttributeNS(target, space, attribute->getNodeName(), attribute->getNodeValue());
    }
}

void addAttributes(DOMElement* element, const AttributeList& attributes)
{
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i)
        setAttribute(element, attributes.getName(i), attributes.getValue(i));
}

// The prefix only decides whether `space` applies; it is not resolved. `a:x` becomes `x` in
// `space`, a bare `x` stays outside it, and of `a:x` and `b:x` the later replaces the earlier.
void addAttributesNS(DOMElement* element, const XMLCh* space, const AttributeList& attributes)
{
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
        const QualifiedName name(attributes.getName(i));
        setAttributeNS(element, name.prefix().empty() ? nullptr : space, name.localName().c_str(),
                       attributes.getValue(i));
    }
}

DOMElement* appendElementWithAttributes(DOMNode* parent, const XMLCh* name, const AttributeList& attributes)
{
    DOMElement* element = appendElement(parent, name);
    addAttributes(element, attributes);
    return element;
}

DOMElement* appendElementWithAttributesNS(DOMNode* parent, const XMLCh* space, const XMLCh* qualifiedName,
                                          const AttributeList& attributes)
{
    DOMElement* element = appendElementNS(parent, space, qualifiedName);
    addAttributesNS(element, space, attributes);
    return element;
}

void importChildren(const DOMNode* source, DOMNode* target)
{
    // A node can be appended only within the document that made it, hence the import by the
    // target's own.
    DOMDocument* document = factoryFor(target);
    if (!source || !document)
        return;
    // The source may be the target, whose list grows meanwhile.
    const DOMNode* last = source->getLastChild();
    // With `a` and `b` in a node that is source and target, `last` is the old `b`, and the result
    // is `a b a b`.
    for (const DOMNode* child = source->getFirstChild(); child;
         child = child == last ? nullptr : child->getNextSibling())
        target->appendChild(document->importNode(child, true));
}

// The node and what is below it must not be used afterwards.
void removeNode(DOMNode* node)
{
    if (!node)
        return;
    // Xerces-C refuses to release a node that is still in a tree. An attribute has no parent, so
    // it must be off its element before it comes here, as in `setAttributeNS()`.
    if (DOMNode* parent = node->getParentNode())
        parent->removeChild(node);
    node->release();
}

} // namespace ATFX::domHelper
