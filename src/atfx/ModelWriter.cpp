// The document's frame and its application model.

#include "atfx/DataTypeNames.h"
#include "atfx/DomBuilder.h"
#include "atfx/NameEscape.h"
#include "atfx/Names.h"
#include "atfx/XAtfWriter.h"
#include "model/BaseModelBuilder.h"
#include "model/Structure.h"
#include "platform/Clock.h"
#include "platform/Module.h"
#include "plugin/logging/Log.h"
#include "qkt/Format.h"
#include "qkt/LeadingInteger.h"
#include "qkt/NumberText.h"
#include "qkt/TextCompare.h"
#include "qkt/osdep/Path.h"

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <algorithm>

namespace ATFX {
namespace {

using namespace domHelper;
using ov::qkt::NumberText;

/// The version of the base model that a reader builds for a document that names none it knows.
constexpr int32_t kDefaultBaseModelVersion = 29;

/// The store keeps these in lower case.
constexpr WideView kBaseElementNames[] = {
    u"AoNameMap",
    u"AoAttributeMap",
    u"AoParameter",
    u"AoParameterSet",
    u"AoEnvironment",
    u"AoModelMapper",
    u"AoTestAbstract",
    u"AoTest",
    u"AoSubTest",
    u"AoMeasurement",
    u"AoMeasurementQuantity",
    u"AoSubmatrix",
    u"AoExternalComponent",
    u"AoLocalColumn",
    u"AoUnitUnderTestAbstract",
    u"AoUnitUnderTest",
    u"AoUnitUnderTestPart",
    u"AoTestSequenceAbstract",
    u"AoTestSequence",
    u"AoTestSequencePart",
    u"AoTestEquipmentAbstract",
    u"AoTestEquipment",
    u"AoTestEquipmentPart",
    u"AoTestDevice",
    u"AoQuantity",
    u"AoUnit",
    u"AoPhysicalDimension",
    u"AoQuantityGroup",
    u"AoUnitGroup",
    u"AoLog",
    u"AoAny",
    u"AoUser",
    u"AoUserGroup",
    u"ACL",
    u"ACLI",
    u"ACLA",
    u"ACLTemplate",
    u"SecurityLevel",
    u"InitialRightsAt",
};

// Gives a base element its spelling in the table, so "aotest" becomes "AoTest"; a name that is not
// listed comes back unchanged. In that case the result is a view of the argument, whose text has
// to outlive it.
WideView baseTypeName(WideView name)
{
    const auto* found =
        std::ranges::find_if(kBaseElementNames, [name](WideView known) { return ov::qkt::EqualsNoCase(known, name); });
    return found != std::end(kBaseElementNames) ? *found : name;
}

/// The stored inverse of a relation, or null for none and for one that is gone. A reader may have kept its alias.
ToAttributeKx* storedInverseOf(const ToAttributeKx& relation, ToEntityKx& target)
{
    const StringBase& name = relation.GetInverseName();
    if (name.empty())
        return nullptr;
    // The inverse name may be a stored name or an alias. The stored name is tried first, and the
    // general lookup is the fallback.
    return AsStored(target.HasAttribute(name) ? target.FindStoredAttribute(name) : target.FindAttributeByName(name));
}

// The property alone is not enough: it counts only on a floating-point type, as a complex value is
// kept as two such numbers.
bool isComplex(ToAttributeKx& attribute)
{
    return !attribute.GetProperty(property::kComplex).empty() &&
           (attribute.type() == DataTypeCode::Float || attribute.type() == DataTypeCode::Double);
}

/// A complex number takes two places.
bool holdsOneValue(ToAttributeKx& attribute)
{
    // With a maximum of 2, a complex attribute holds one value, while a plain one with the same
    // maximum holds a sequence.
    return attribute.shape().max == (isComplex(attribute) ? 2 : 1);
}

// The type name to declare for an attribute. Complex numbers have to be told apart from plain ones
// here, because the stored type code is the same for both.
DataType declaredType(ToAttributeKx& attribute)
{
    // ASAM ODS has no unsigned type, and a reader drops an attribute without a type.
    if (attribute.type() == DataTypeCode::ULongLong)
        return dataTypeFromValueCode(DataTypeCode::LongLong, !attribute.IsSingleValued());
    if (!isComplex(attribute))
        return attributeDataType(attribute);
    if (attribute.type() == DataTypeCode::Float)
        return holdsOneValue(attribute) ? DataType::Complex : DataType::ComplexSequence;
    return holdsOneValue(attribute) ? DataType::DComplex : DataType::DComplexSequence;
}

/// An attribute of ATF classic may have a type that a document cannot declare, and then holds no values. A relation
/// is declared by its target, not by a type.
bool lacksType(const AttributePlan& plan)
{
    // Attributes with a base, column values and relations are ruled out first, since their
    // declarations carry no data type that could be lacking.
    return !plan.base && !holdsColumnValues(*plan.stored) && !isDeclaredAsRelation(*plan.stored) &&
           valueCodeFromDataType(declaredType(*plan.stored)) == DataTypeCode::Unknown;
}

/// Only the names that the document spells count: a name of what is left out must not make it escape the others.
bool hasNameToEscape(const ElementPlan& element)
{
    // Has to agree with what `writeElement` leaves out. If an attribute is dropped there but
    // counted here, the whole document is marked as escaped for a name that it does not contain.
    const auto spelt = [](const AttributePlan& attribute) {
        return !attribute.clashes && !lacksType(attribute) && !lacksTarget(*attribute.stored);
    };
    return needsEscaping(element.entity->GetMappedName()) ||
           std::ranges::any_of(element.attributes, [&spelt](const AttributePlan& attribute) {
               return spelt(attribute) && needsEscaping(attribute.name());
           });
}

} // namespace

void XAtfWriter::writeModel()
{
    // Settled before anything is written, because `writeDocumentation` announces it ahead of the
    // names. One name that needs escaping switches it on for the whole document.
    escapeUsed_ = std::ranges::any_of(elements_, hasNameToEscape);
    // Replaces a document from an earlier call, so `root_` is set anew right after it.
    document_.reset(xercesc::DOMImplementation::getImplementation()->createDocument());
    root_ = createRootElement(document_.get(), tag::kAtfxFile);
    setAttribute(root_, tag::kVersion, kVersionText);
    setAttribute(root_, u"xmlns", kAtfxNamespace);
    setAttribute(root_, u"xmlns:xsi", xercesc::SchemaSymbols::fgURI_XSI);

    writeDocumentation();
    appendSanitizedTextElement(root_, tag::kBaseModelVersion, options_.baseModelVersion);
    DOMElement* applicationModel = appendElement(root_, tag::kApplicationModel);
    writeEnumerations(applicationModel);
    // A reader creates inheriting elements in document order, so a parent that itself inherits has
    // to come before its children in `elements_`.
    for (const ElementPlan& element : elements_)
        writeElement(applicationModel, element);
}

void XAtfWriter::writeDocumentation()
{
    DOMElement* documentation = appendElement(root_, tag::kDocumentation);
    appendSanitizedTextElement(documentation, u"exported_by", u"Orvane XML ATF writer");
    appendSanitizedTextElement(documentation, u"exporter", ov::SplitPath(ov::platform::ExecutablePath()).name);
    // The time is left out if it cannot be converted to local time. Otherwise the padded fields
    // give fourteen digits, four for the year and two for each of the five others.
    if (const auto now = ov::platform::ToLocalTime(ov::platform::CurrentTime()))
        appendSanitizedTextElement(documentation, u"export_date_time",
                                   ov::Format(u"%04d%02d%02d%02d%02d%02d", now->year, now->month, now->day, now->hour,
                                              now->minute, now->second));
    // A program on this platform has no version resource.
    appendElement(documentation, u"exporter_version");
    // Written only when needed, as a reader takes an absent flag to mean that names are not
    // escaped.
    if (escapeUsed_)
        appendSanitizedTextElement(documentation, tag::kEscapeSpecialChars, u"true");
}

void XAtfWriter::writeEnumerations(DOMElement* applicationModel)
{
    for (int32_t position = 0; position < model_.GetEnumCount(); ++position) {
        IEnumKx& enumeration = *model_.GetEnumAt(position);
        // A reader creates the boolean enumeration itself, so a declaration of it would be
        // reported as a duplicate.
        if (enumeration.IsForeignSchema() || enumeration.GetName().view() == kBoolEnum)
            continue;
        DOMElement* declaration = appendElement(applicationModel, tag::kApplicationEnumeration);
        appendSanitizedTextElement(declaration, tag::kName, enumeration.GetName());
        for (int32_t index = 0; index < enumeration.GetItemCount(); ++index) {
            DOMElement* item = appendElement(declaration, tag::kItem);
            appendSanitizedTextElement(item, tag::kName, enumeration.GetItemNameAt(index));
            appendSanitizedTextElement(item, tag::kValue, NumberText(enumeration.GetItemValueAt(index)).wide());
        }
    }
}

void XAtfWriter::writeElement(DOMElement* applicationModel, const ElementPlan& plan)
{
    DOMElement* element = appendElement(applicationModel, tag::kApplicationElement);
    appendSanitizedTextElement(element, tag::kName, escapeName(plan.entity->GetMappedName()));
    // The base type is written even for an element with a parent, since a reader does not create
    // an element without one.
    appendSanitizedTextElement(element, tag::kBasetype,
                               escapeName(baseTypeName(plan.entity->GetBaseEntity()->GetMappedName())));
    if (plan.parent)
        appendSanitizedTextElement(element, tag::kInheritsFrom, escapeName(plan.parent->GetMappedName()));

    // Turns true at the first relation and stays so. This relies on `documentOrder` listing all
    // attributes before the relations: anything that came later would be written as a relation.
    bool relations = false;
    for (const size_t position : plan.documentOrder) {
        const AttributePlan& attribute = plan.attributes[position];
        // Tested before inherited entries are skipped, so an inherited relation also marks the
        // place where the added id belongs.
        if (!relations && isDeclaredAsRelation(*attribute.stored)) {
            relations = true;
            writeAddedId(element, plan);
        }
        if (attribute.isInherited())
            continue;
        // A relation without a target has to be caught here, because `writeRelation` dereferences
        // the target. The type is tested only before the relations begin, and a relation named
        // `kInstanceAttributes` is passed over without a message.
        if (lacksTarget(*attribute.stored))
            log_.Warning() << "Relation '" << *plan.entity << "." << *attribute.stored
                           << "' has no target element and is not saved.\n";
        else if (!relations && lacksType(attribute))
            log_.Warning() << "Attribute '" << *plan.entity << "." << *attribute.stored
                           << "' has no type and is not saved.\n";
        else if (!relations)
            writeAttribute(element, attribute, attribute.name());
        else if (attribute.stored->GetMappedName().view() != attr::kInstanceAttributes)
            writeRelation(element, attribute);
    }
    // Without any relation the loop had no place for the added id, so it follows the last
    // attribute.
    if (!relations)
        writeAddedId(element, plan);
    // Reports what the document cannot keep; nothing is written here. It goes over all planned
    // attributes rather than `documentOrder`, and a clash is reported before lost values, so an
    // attribute gets at most one of these warnings.
    for (const AttributePlan& attribute : plan.attributes) {
        if (attribute.stored->Is(Kestrix::Inheritance::Inherited))
            continue;
        if (attribute.clashes)
            log_.Warning() << "Attribute '" << *plan.entity << "." << *attribute.stored
                           << "' differs only in case from an attribute that the element inherits, and is not saved.\n";
        else if (attribute.losesValues())
            log_.Warning() << "Attribute '" << *plan.entity << "." << *attribute.stored
                           << "' takes the place of a relation or attribute that the element inherits from a base "
                              "one, which a reader keeps, and its values are not saved.\n";
    }
}

/// Where a reader puts the attribute that the save adds: after the other attributes, before the relations.
void XAtfWriter::writeAddedId(DOMElement* element, const ElementPlan& plan)
{
    // The id gets a temporary plan, and its name comes from `idName`. That is why `writeAttribute`
    // takes the name as a parameter instead of asking the plan.
    if (plan.gainsId)
        writeAttribute(element, {plan.id, plan.id, plan.id}, plan.idName);
}

void XAtfWriter::writeAttribute(DOMElement* element, const AttributePlan& plan, WideView name)
{
    ToAttributeKx& attribute = *plan.stored;
    DOMElement* declaration = appendElement(element, tag::kApplicationAttribute);
    appendSanitizedTextElement(declaration, tag::kName, escapeName(name));
    // Column values are declared by name and base attribute alone, so neither a data type nor the
    // obligatory flag is written for them.
    if (holdsColumnValues(attribute)) {
        appendSanitizedTextElement(declaration, tag::kBaseAttribute, attr::kValues);
        return;
    }
    // The type has one of three sources, in this order: the base attribute, which makes a data
    // type needless, then the type code in `heldAs`, then the attribute's own declared type.
    if (plan.base) {
        appendSanitizedTextElement(declaration, tag::kBaseAttribute, plan.base->GetMappedName());
    } else if (plan.heldAs) {
        appendSanitizedTextElement(declaration, tag::kDatatype,
                                   dataTypeName(dataTypeFromValueCode(*plan.heldAs, !attribute.IsSingleValued())));
    } else {
        appendSanitizedTextElement(declaration, tag::kDatatype, dataTypeName(declaredType(attribute)));
        // The same `GetName` spelling as in `writeEnumerations`, which matters because a reader
        // compares the two by case when names differ in nothing else.
        if (attribute.enumeration())
            appendSanitizedTextElement(declaration, tag::kEnumerationType, attribute.enumeration()->GetName());
    }
    // A reader gives a derived attribute the bounds of its base, whatever a store from ATF classic held.
    ToAttributeKx& form = plan.form();
    const Kestrix::AttributeShape bounds = plan.base ? readersBounds(*plan.base) : form.shape();
    // Obligatory means exactly one whole value. Bounds of 1 to 1 qualify, and 2 to 2 for a complex
    // number; 0 to 1 is optional and 1 to many is a sequence, so neither is marked.
    if (bounds.max == (isComplex(form) ? 2 : 1) && bounds.min == bounds.max)
        appendSanitizedTextElement(declaration, tag::kObligatory, u"true");
}

void XAtfWriter::writeRelation(DOMElement* element, const AttributePlan& plan)
{
    ToAttributeKx& relation = *plan.stored;
    DOMElement* declaration = appendElement(element, tag::kRelationAttribute);
    appendSanitizedTextElement(declaration, tag::kName, escapeName(plan.name()));
    // The caller has already left out relations without a target, so this is not null.
    ToEntityKx& target = *AsStored(relation.GetReferenceTarget(nullptr));
    appendSanitizedTextElement(declaration, tag::kRefTo, escapeName(target.GetMappedName()));
    // With a base relation no bounds are written, since a reader takes them from the base relation
    // or from the attribute that already holds it.
    if (plan.base) {
        appendSanitizedTextElement(declaration, tag::kBaseRelation, plan.base->GetMappedName());
    } else {
        const Kestrix::AttributeShape shape = relation.shape();
        appendSanitizedTextElement(declaration, tag::kMinOccurs, NumberText(shape.min).wide());
        // A maximum below 1 means that there is no upper limit and is written as `kManyText`; a
        // maximum of 3 is written as "3".
        appendSanitizedTextElement(declaration, tag::kMaxOccurs,
                                   shape.max < 1 ? kManyText : NumberText(shape.max).wide());
    }
    if (const StringBase* inverse = inverseOf(relation, target))
        appendSanitizedTextElement(declaration, tag::kInverseName, escapeName(*inverse));
}

Kestrix::AttributeShape XAtfWriter::readersBounds(const ToAttributeKx& base)
{
    // Built on first use and kept, so later calls cost just a lookup. The bounds therefore belong
    // to the version set in the options at the first call.
    if (!readersBaseModel_) {
        // As a reader takes the version from the document.
        constexpr WideView kPrefix = u"asam";
        const WideView version = options_.baseModelVersion.view();
        readersBaseModel_ = Kestrix::CreateStructure();
        // "asam30" builds version 30. A text without the prefix, such as "30", builds the default,
        // just as `readBaseModelVersion` falls back for it.
        Kestrix::ToBaseModelBuilderKx(version.starts_with(kPrefix) ? ov::qkt::Atoi(version.substr(kPrefix.size()))
                                                                   : kDefaultBaseModelVersion)
            .BuildAsamBaseModel(readersBaseModel_.get());
    }
    const ToEntityKx* element = readersBaseModel_->FindEntityByName(base.owner().GetInternalName());
    const ToAttributeKx* same = element ? element->FindStoredAttribute(base.name()) : nullptr;
    // If the reader's base model lacks the element or the attribute, the bounds of the base in the
    // store at hand are used.
    return same ? same->shape() : base.shape();
}

/// The inverse as a reader finds it: the declaration that the target's element has in the document under that name.
/// Null where that does not lead back to the relation's own element, which a reader refuses as an inverse.
const StringBase* XAtfWriter::inverseOf(const ToAttributeKx& relation, ToEntityKx& target) const
{
    ToAttributeKx* inverse = storedInverseOf(relation, target);
    if (!inverse)
        return nullptr;
    const auto plan = std::ranges::find(elements_, &target, &ElementPlan::entity);
    const int32_t index = target.FindAttributeIndex(inverse->name());
    // `FindAttributeIndex` counts from 1 and the plan from 0, so index 3 is `attributes[2]`, and
    // an index of 0 or less means not found. This needs the plan to list the attributes in the
    // order of the target entity. A target without a plan gives null.
    const AttributePlan* planned = plan != elements_.end() && index > 0 ? &plan->attributes[index - 1] : nullptr;
    // The plan may have another attribute declared under this name than the stored inverse, and
    // the declared one is what a reader will find. Without a plan the stored inverse stands for
    // itself.
    ToAttributeKx* declared = planned ? planned->declared : inverse;
    // The same conditions as in the reader's `linkInverse`: a reference that leads back to exactly
    // the owner of the relation. Leaving the name out here avoids an error when the document is
    // read.
    if (!declared->IsReference() || declared->GetReferenceTargetByIndex(1) != &relation.owner())
        return nullptr;
    // Points to a name held by the plan or by the attribute, so it is valid only as long as they
    // are.
    return planned ? &planned->name() : &declared->GetMappedName();
}

} // namespace ATFX
