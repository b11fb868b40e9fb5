/*
 * Reads those parts of an instance element that are more than plain text: instance attributes,
 * external references and the values of a local column. Instance attributes and column values
 * become records of their own, which are then linked to the instance, while external references
 * are stored in the instance as one flat list of strings. A part that fails is logged, and the
 * function goes on or returns without throwing itself.
 */
#include "atfx/InstanceContent.h"

#include "atfx/DataTypeNames.h"
#include "atfx/Names.h"
#include "atfx/Records.h"
#include "atfx/ValueChecks.h"
#include "model/Structure.h"
#include "plugin/hosttypes/ValueSequence.h"
#include "plugin/logging/Log.h"

namespace ATFX {
namespace {

using namespace domHelper;

/// The store's bytes have no sign, so signed ones that need it become shorts.
DataTypeCode instanceAttributeType(WideView tagName, WideView text)
{
    // One minus sign anywhere decides for the whole text: "3 -4" is read as shorts, while "3 4"
    // keeps the type that the tag names.
    if (tagName == u"inst_attr_int8" && text.find(u'-') != WideView::npos)
        return DataTypeCode::Short;
    return instAttrTypeFromName(tagName);
}

/// Null for a type that has no record entity.
ToInstKx* createInstanceAttribute(const ReadContext& context, IAttributeKx& attribute, DataTypeCode type,
                                  const StringBase& name, const XMLCh* text)
{
    // Each value type has an entity of its own for these records, so the type chosen from tag and
    // text also decides where the record is made.
    ToEntityKx* entity = context.model.FindEntityByName(AttributeEntityNameFromType(type));
    ToInstKx* record = entity ? createRecord(*entity) : nullptr;
    if (record) {
        storeAll(*record, record->FindAttribute(attr::kName), &name, 1, DataTypeCode::String);
        storeAll(*record, record->FindAttribute(attr::kValues),
                 context.valueText.readValuesToStore(WideView(text), type, attribute, name));
    }
    return record;
}

} // namespace

void readInstanceAttributes(const ReadContext& context, ToInstKx& instance, IAttributeKx& attribute,
                            const DOMElement* element)
{
    std::vector<ToInstKx*> records;
    for (const DOMElement* child : ChildElements(element)) {
        const ElementText text(child);
        const DataTypeCode type = instanceAttributeType(child->getTagName(), text.c_str());
        // Children with other tags are passed over without a message.
        if (type == DataTypeCode::Unknown)
            continue;
        const StringBase name = getAttribute(child, tag::kName);
        if (ToInstKx* record = createInstanceAttribute(context, attribute, type, name, text.c_str())) {
            records.push_back(record);
        } else {
            context.log.Error() << "Instance attribute \"" << name << "\" on attribute \"" << attribute
                                << "\" could not be created while reading!\n";
        }
    }
    // With no record made, the attribute of the instance is left untouched.
    if (!records.empty())
        storeAll(instance, instance.FindAttribute(attr::kInstanceAttributes), records);
}

void readExternalReferences(ILog& log, ToInstKx& instance, int32_t index, const DOMElement* element)
{
    ToAttributeKx& attribute = *instance.GetAttribute(index);
    const DOMElement* first = firstChildElement(element);
    // The first child alone decides how all of them are read. In the flat form each child is
    // itself one string; in the grouped form each child is a reference that holds the parts.
    const bool flat = first && WideView(first->getTagName()) != tag::kExternalReference;
    if (flat)
        attributeError(log, "ExternalReferences", attribute) << "should be grouped by external_reference element! \n";

    std::vector<StringBase> strings;
    for (const DOMElement* child : ChildElements(element)) {
        if (flat) {
            strings.push_back(elementTextString(child));
            continue;
        }
        // Adds one string per part for each reference, so two grouped references give six strings
        // and the position in the list tells which part a string is.
        for (const XMLCh* part : tag::kExternalReferenceParts)
            strings.push_back(childText(child, part));
    }

    // Only a flat list can fail this: four children leave a remainder of 1. The message does not
    // stop the store below, which depends on `checkValueCount` alone.
    if (strings.size() % std::size(tag::kExternalReferenceParts) != 0)
        attributeError(log, "Attribute", attribute) << "external_references isn't a multiple of 3! \n";
    if (checkValueCount(log, "Attribute", attribute, strings.size()))
        storeAll(instance, index, strings);
}

void readInstanceValues(const ReadContext& context, ToInstKx& column, IAttributeKx& attribute,
                        const DOMElement* element)
{
    const DOMElement* typed = firstChildElement(element);
    // The type comes from the tag of a child element if there is one, else from the datatype
    // attribute of the element itself. The values are later taken from the same place.
    const StringBase typeName = typed ? typed->getTagName() : getAttribute(element, tag::kDatatype);
    const DataTypeCode type = valueCodeFromDataType(valuesTypeFromName(typeName, context.log));
    ToInstKx* sequence = createValueSequence(context.model, type, element->getTagName(), context.log);
    if (!sequence)
        return;
    // Linked before any value is read, so a column whose element is empty still gets its sequence.
    if (!linkValueSequence(column, *sequence)) {
        context.log.Error() << "BulkData could not be added!\n";
        return;
    }

    const int32_t index = sequence->FindAttribute(attr::kValues);
    // An empty element is a sequence without values, as a save writes one.
    if (type == DataTypeCode::String) {
        if (typed && typed->hasChildNodes())
            storeStringSequence(context, *sequence, index, typed);
        return;
    }
    const ElementText text(typed ? typed : element);
    const ValueSequence values = context.valueText.readColumnValuesToStore(text.view(), type, attribute);
    // An empty list counts as stored without a call, so it raises no warning.
    const bool stored = values.GetCount() == 0 || storeAll(*sequence, index, values);
    // Values in elements of their own, as byte fields have them, are not read.
    if (!stored || firstChildElement(typed))
        context.log.Warning() << "BulkData could not be added to the instance\n";
}

} // namespace ATFX
