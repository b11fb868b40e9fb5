/*
 * Writes attribute values into a DOM element: as one text, or, for strings that are not
 * single-valued, as one child element per string. A write may cover only part of a sequence, so
 * the values that the element already holds before and after the new ones are kept.
 */
#include "atfx/XmlAttribute.h"

#include "atfx/DomBuilder.h"
#include "atfx/Names.h"
#include "plugin/hosttypes/AttributeInterface.h"
#include "plugin/hosttypes/ValuesRequest.h"

namespace ATFX {

void XmlAttribute::writeValues(DOMElement* element, const Kestrix::ValuesRequest& request) const
{
    writeValues(element, request.GetAttribute().IsSingleValued(), request.GetStartIndex(), request.Values());
}

void XmlAttribute::writeValues(DOMElement* element, bool single, int32_t start, const ValueSequenceBase& values) const
{
    if (values.GetCount() == 0)
        return;
    if (values.GetType() == DataTypeCode::String)
        return writeStringText(element, single, start, values.Elements<StringBase>());

    const bool references = values.GetType() == DataTypeCode::Reference;
    StringBase text = writer_.text(values);
    // A single value that is no reference replaces the whole text, whatever the start. The
    // xpointer wrapper goes round the joined text, so the splice has to come first.
    if (!single || references)
        splice(element, values.GetType(), start, values.GetCount(), text);
    if (references)
        text = u"#xpointer(" + text + u")";
    // A time format may hold any character.
    if (values.GetType() == DataTypeCode::Time)
        text = domHelper::sanitized(text);
    domHelper::setText(element, text.c_str());
}

void XmlAttribute::splice(const DOMElement* element, DataTypeCode type, int32_t start, int32_t count,
                          StringBase& text) const
{
    const domHelper::ElementText present(element);
    if (present.get()) {
        StringBase prefix;
        StringBase suffix;
        reader(present.get(), type).split(start, prefix, count, suffix);
        text = prefix + text + suffix;
    } else if (start != 0) {
        // With no text present, nothing can stand before the new values, so they must begin at 0.
        // The throw leaves the element unchanged.
        throw cErrCodeKx::OutOfRange;
    }
}

void XmlAttribute::writeStringText(DOMElement* element, bool single, int32_t start, std::span<const StringBase> strings)
{
    if (single) {
        domHelper::setSanitizedText(element, strings.front());
        return;
    }
    // With children A, B, C and a start of 1, writing X gives A, X, C, and writing X, Y, Z gives
    // A, X, Y, Z.
    auto next = strings.begin();
    for (DOMElement* child : domHelper::ChildElements(element, tag::kString)) {
        if (start > 0)
            --start;
        else if (next != strings.end())
            domHelper::setSanitizedText(child, *next++);
    }
    for (; next != strings.end(); ++next)
        domHelper::appendSanitizedTextElement(element, tag::kString, *next);
}

} // namespace ATFX
