/*
 * Builds an XML Schema in memory from a template document and an application model, then saves it.
 * The constructor drives the steps: the template supplies the document and its root, the model
 * adds types under that root, and the result is written out. Types and the elements that use them
 * meet only by name, through patterns such as `t_%s`, so both ends must build a name the same way.
 * The free functions at the end work apart from the class: they derive occurrence bounds and build
 * small declarations.
 */
#include "atfx/SchemaCreator.h"

#include "atfx/DocumentParsing.h"
#include "atfx/DocumentSaving.h"
#include "atfx/DomBuilder.h"
#include "atfx/NameEscape.h"
#include "atfx/Names.h"
#include "plugin/hosttypes/ModelInterfaces.h"
#include "plugin/hosttypes/Status.h"
#include "qkt/Format.h"

#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <algorithm>

namespace ATFX {
namespace {

// Pairs a data type with the schema type of one value and that of several. The `xsd:` names are
// built into XML Schema, while the `t_` names are expected from the template, as the code here
// only refers to them.
struct SchemaTypes {
    DataTypeCode code;
    const XMLCh* single;
    const XMLCh* sequence;
};

constexpr SchemaTypes kSchemaTypes[] = {
    {DataTypeCode::Byte, u"xsd:unsignedByte", u"t_ubyteList"},
    {DataTypeCode::Short, u"xsd:short", u"t_shortList"},
    {DataTypeCode::Long, u"xsd:int", u"t_intList"},
    {DataTypeCode::LongLong, u"xsd:long", u"t_longList"},
    {DataTypeCode::Float, u"xsd:float", u"t_floatList"},
    {DataTypeCode::Double, u"xsd:double", u"t_doubleList"},
    {DataTypeCode::Time, u"xsd:string", u"t_timeList"},
    {DataTypeCode::String, u"xsd:string", u"t_stringList"},
    {DataTypeCode::Reference, u"t_reference", u"t_reference"},
    {DataTypeCode::ULongLong, u"xsd:unsignedLong", u"t_ulongList"},
    {DataTypeCode::ULong, u"xsd:unsignedInt", u"t_uintList"},
    {DataTypeCode::UShort, u"xsd:unsignedShort", u"t_ushortList"},
    {DataTypeCode::SByte, u"xsd:byte", u"t_byteList"},
};

using Attributes = std::initializer_list<std::pair<const XMLCh*, StringBase>>;

// Returns the new element so that calls can nest from the outside in: the inner `declare` makes
// the parent for the outer one. `kind` comes without its prefix, and only attribute values pass
// through `sanitized`.
DOMElement* declare(DOMElement* parent, const XMLCh* kind, Attributes attributes = {})
{
    DOMElement* element = domHelper::appendChildElementNS(parent, xercesc::SchemaSymbols::fgURI_SCHEMAFORSCHEMA,
                                                          StringBase::Concat(u"xsd:", kind).c_str());
    for (const auto& [name, value] : attributes)
        domHelper::setAttribute(element, name, domHelper::sanitized(value).c_str());
    return element;
}

/// Only the schema sees these names, so they are escaped whatever the document does.
StringBase typeName(WideView pattern, WideView name)
{
    return ov::Format(pattern, escapeName(name, needsEscaping(name)));
}

StringBase typeOf(IAttributeKx& attribute)
{
    // The first match wins. The two special attributes are known by their internal name, and an
    // enumeration must be asked for before the table, as otherwise its data type alone would
    // decide and the item names would be lost.
    const WideView name = attribute.GetInternalNameRef();
    if (name == attr::kValues && attribute.GetEntity()->GetCategory() == Kestrix::EntityCategory::LocalColumn)
        return u"t_values";
    if (name == attr::kExternalReferences && attribute.GetDataType() == DataTypeCode::String)
        return u"t_externalreference";
    if (IEnumKx* enumeration = attribute.GetEnumeration())
        return typeName(attribute.IsSingleValued() ? u"t_%s" : u"__%s_sequence", enumeration->GetName());
    const SchemaTypes* types = std::ranges::find(kSchemaTypes, attribute.GetDataType(), &SchemaTypes::code);
    // `xsd:anyType` admits any content, so a data type that is not in the table loosens the check
    // but refuses no document.
    if (types == std::end(kSchemaTypes))
        return u"xsd:anyType";
    return attribute.IsSingleValued() ? types->single : types->sequence;
}

/// A wildcard that took any element once stood in one choice with named elements in the values of a local column.
/// Other validators refuse that schema, since an element could match either; Xerces-C let the wildcard take them all.
/// A schema folder may still hold such a copy of the template, so its choice becomes the wildcard alone, which admits
/// the same documents.
void mendValuesType(DOMElement* root)
{
    for (DOMElement* type : domHelper::ChildElements(root, u"xsd:complexType")) {
        if (domHelper::getAttribute(type, u"name").view() != u"t_values")
            continue;
        DOMElement* choice = domHelper::childElementByName(type, u"xsd:choice");
        const DOMElement* wildcard = domHelper::childElementByName(choice, u"xsd:any");
        // Only a choice in which an unrestricted wildcard stands beside another element is
        // replaced. Any other shape is left as the template has it.
        if (!wildcard || domHelper::countChildElements(choice) < 2 || domHelper::hasAttribute(wildcard, u"namespace") ||
            domHelper::getAttribute(wildcard, u"processContents").view() != u"skip")
            return;
        DOMElement* sequence = declare(type, u"sequence");
        declare(sequence, u"any", {{u"processContents", u"skip"}, {u"minOccurs", u"0"}, {u"maxOccurs", u"unbounded"}});
        // The new sequence was appended at the end of the type. Inserting a node that is already
        // in the tree moves it, and it must take the place of the choice because XML Schema wants
        // the content model before the attributes.
        type->insertBefore(sequence, choice);
        domHelper::removeNode(choice);
        return;
    }
}

} // namespace

SchemaCreator::SchemaCreator(IModelKx& model, const StringBase& outputPath, const StringBase& templatePath, ILog& log,
                             bool documentEscapes)
    : documentEscapes_(documentEscapes)
{
    // The order is fixed: `addModel` appends to `root_` and `instanceChoice_`, which are null
    // until `loadTemplate` has set them, and writing must see the finished tree.
    loadTemplate(templatePath, log);
    addModel(model);
    writeSchema(outputPath);
}

void SchemaCreator::loadTemplate(const StringBase& templatePath, ILog& log)
{
    // `document_` owns the tree. `root_` and `instanceChoice_` only point into it and are valid as
    // long as it lives.
    document_ = parseDocument(templatePath, log);
    root_ = domHelper::documentElement(document_.get());
    mendValuesType(root_);
    // An unbounded choice lets the instances of different entities follow one another in any order
    // and number.
    DOMElement* instanceData = declare(root_, u"complexType", {{u"name", u"t_instance_data"}});
    // A model without instances is saved with an empty `instance_data`.
    instanceChoice_ = declare(instanceData, u"choice", {{u"minOccurs", u"0"}, {u"maxOccurs", u"unbounded"}});
}

void SchemaCreator::addModel(IModelKx& model)
{
    for (int32_t position = 0; position < model.GetEnumCount(); ++position)
        addEnumerationType(*model.GetEnumAt(position));
    // An entity that is its own base entity gets neither a type nor a place in the instance data.
    // Enumerations need not come first for the schema's sake, since a global type may be named
    // before it is declared.
    for (int32_t position = 0; position < model.GetEntityCount(); ++position)
        if (IEntityKx* entity = model.GetEntityAt(position); entity->GetBaseEntity() != entity)
            addEntityType(*entity);
}

// An enumeration `Color` yields `t_Color`, a string restricted to the item names, `__Color_list`,
// a list of such items separated by white space, and `__Color_sequence`, which `typeOf` picks for
// attributes with several values.
void SchemaCreator::addEnumerationType(IEnumKx& enumeration)
{
    const StringBase name = enumeration.GetName();
    const StringBase itemType = typeName(u"t_%s", name);
    DOMElement* items =
        declare(declare(root_, u"simpleType", {{u"name", itemType}}), u"restriction", {{u"base", u"xsd:string"}});
    for (int32_t position = 0; position < enumeration.GetItemCount(); ++position)
        declare(items, u"enumeration", {{u"value", enumeration.GetItemNameAt(position)}});

    declare(declare(root_, u"simpleType", {{u"name", typeName(u"__%s_list", name)}}), u"list",
            {{u"itemType", itemType}});

    // We write a sequence of items as strings, and others as a plain list; mixed content admits both.
    DOMElement* sequence =
        declare(root_, u"complexType", {{u"name", typeName(u"__%s_sequence", name)}, {u"mixed", u"true"}});
    // As no child is required, an element may hold its items as text alone. A validator does not
    // compare such mixed text with the item names.
    declare(declare(sequence, u"sequence"), u"element",
            {{u"name", tag::kString}, {u"type", itemType}, {u"minOccurs", u"0"}, {u"maxOccurs", u"unbounded"}});
}

void SchemaCreator::addEntityType(IEntityKx& entity)
{
    // The type name is always escaped where needed, the element name only if the document escapes
    // too, so the two can differ for the same entity.
    const StringBase type = typeName(u"t_%s", entity.GetName());
    declare(instanceChoice_, u"element", {{u"name", escapeName(entity.GetName(), documentEscapes_)}, {u"type", type}});

    // `xsd:all` lets the attributes come in any order, each at most once.
    DOMElement* all = declare(declare(root_, u"complexType", {{u"name", type}}), u"all");
    for (int32_t position = 0; position < entity.GetAttributeCount(); ++position) {
        IAttributeKx& attribute = *entity.GetAttribute(position);
        // A reference of this name is left out because the element declared after the loop takes
        // the name, and a group must not hold two elements of one name with different types.
        if (attribute.GetDataType() != DataTypeCode::Reference ||
            attribute.GetName().view() != attr::kInstanceAttributes)
            addAttributeElement(all, attribute);
    }
    declare(all, u"element",
            {{u"name", attr::kInstanceAttributes},
             {u"type", u"t_instance_attributes"},
             {u"minOccurs", u"0"},
             {u"maxOccurs", u"1"}});
}

void SchemaCreator::addAttributeElement(DOMElement* all, IAttributeKx& attribute)
{
    // Only the text "false" lifts the obligation. With any other property value, an attribute that
    // is not optional stays required.
    const bool required = !attribute.IsOptional() && attribute.GetProperty(property::kObligatory) != u"false";
    // `maxOccurs` is left out and so defaults to 1: several values of an attribute lie inside one
    // element.
    declare(all, u"element",
            {{u"name", escapeName(attribute.GetName(), documentEscapes_)},
             {u"type", typeOf(attribute)},
             {u"minOccurs", required ? u"1" : u"0"}});
}

void SchemaCreator::writeSchema(const StringBase& outputPath)
{
    try {
        saveDocument(*document_, outputPath);
    } catch (const ov::platform::SystemError& error) {
        // Only the platform's error is translated, with the path added. Other exceptions pass
        // through unchanged.
        throw ToIntMsgKx(cErrCodeKx::Failed) << "Unable to write '" << outputPath << "': " << error.text();
    }
}

std::pair<StringBase, StringBase> occurrenceTexts(IAttributeKx& attribute)
{
    int64_t min = 0;
    int64_t max = 0;
    attribute.GetCardinality(&min, &max);
    if (min == 1 && max == 1 && attribute.HasDefaultValue())
        min = 0;
    // A maximum below 1 stands for no upper bound: 1 and 0 give "1" and "unbounded", while 1 and 1
    // with a default value give "0" and "1".
    return {ov::qkt::NumberText(min).wide(), max < 1 ? u"unbounded" : ov::qkt::NumberText(max).wide()};
}

bool isSequenceShape(int64_t min, int64_t max, bool single)
{
    // One condition is enough. Bounds 0 and 1 with `single` set give false; 0 and 4 give true, and
    // so does any pair without `single`.
    return (min == 0 && max == Kestrix::kMany) || max > 1 || !single;
}

DOMElement* appendSimpleContentType(DOMElement* parent, const XMLCh* base, const XMLCh* attributeName,
                                    const XMLCh* attributeType)
{
    // The outermost element is returned so that the caller can go on from there. XML Schema allows
    // a type without a name only inside the declaration that uses it, so `parent` must be such a
    // declaration.
    DOMElement* type = declare(parent, u"complexType");
    DOMElement* extension = declare(declare(type, u"simpleContent"), u"extension", {{u"base", base}});
    declare(extension, u"attribute", {{u"name", attributeName}, {u"type", attributeType}});
    return type;
}

DOMElement* appendElementDeclaration(DOMElement* parent, const XMLCh* name, const XMLCh* type, const XMLCh* form)
{
    // XML Schema allows `form` on local elements only, so `parent` must not be the schema root.
    return declare(parent, u"element", {{u"name", name}, {u"type", type}, {u"form", form}});
}

} // namespace ATFX
