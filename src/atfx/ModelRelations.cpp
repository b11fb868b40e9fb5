/*
 * Turns the relation declarations of a document into reference attributes of the store. A
 * declaration takes one of three ways: it meets an attribute of its name and redeclares it or is
 * refused, it derives from a base relation, or it becomes a plain reference with its own bounds.
 * Inverses are linked in a second step, `readInverseName`, which finds both ends by name. That
 * step has to wait until the relations of all elements exist, because the other end usually
 * belongs to another element.
 */
#include "atfx/AttributeDeclaration.h"
#include "atfx/Names.h"
#include "model/Structure.h"
#include "plugin/logging/Log.h"

#include <algorithm>

namespace ATFX {
namespace {

using Kestrix::RelationKind;

// One entry of the table below. Both parts have to match: a relation that may repeat on one base
// element need not be allowed to on another.
struct BaseRelation {
    WideView element;
    WideView relation;
};

/// The base relations that several relations of one element may derive from.
constexpr BaseRelation kRepeatableRelations[] = {
    {u"AoUnitUnderTest", u"children"},
    {u"AoUnitUnderTestPart", u"children"},
    {u"AoTestEquipment", u"children"},
    {u"AoTestEquipmentPart", u"children"},
    {u"AoTestDevice", u"children"},
    {u"AoTestSequence", u"children"},
    {u"AoTestSequencePart", u"children"},
    {u"AoAny", u"children"},
    {u"AoEnvironment", u"uuts"},
    {u"AoEnvironment", u"sequences"},
    {u"AoEnvironment", u"equipments"},
    {u"AoMeasurement", u"units_under_test"},
    {u"AoMeasurement", u"sequences"},
    {u"AoMeasurement", u"equipments"},
    {u"AoMeasurementQuantity", u"channel"},
    {u"AoUnit", u"parameters"},
};

/// The "parent" relation is only ever asked about for an element that has one, and may repeat in all of those.
bool isBaseRelationOf(const StringBase& relation, const StringBase& baseElement)
{
    return relation == u"parent" || std::ranges::any_of(kRepeatableRelations, [&](const BaseRelation& repeatable) {
               return baseElement == repeatable.element && relation == repeatable.relation;
           });
}

// Picks out the relations for which `isDerivedFrom` also accepts measurements and subtests as
// targets, besides what derives from the target of the base relation.
bool isTestChildrenRelation(const StringBase& baseElement, const StringBase& relation)
{
    return relation == u"children" && (baseElement == u"aosubtest" || baseElement == u"aotest");
}

// Climbs from the entity itself through its supertypes, so an entity counts as derived from
// itself. With the flag set, a measurement or subtest at any level is enough, even if `target` is
// not on the path.
bool isDerivedFrom(IEntityKx& entity, const IEntityKx* target, bool acceptMeasurementOrSubTest)
{
    for (IEntityKx* kind = &entity; kind; kind = kind->GetSupertype()) {
        const StringBase& name = kind->GetMappedName();
        if (kind == target || (acceptMeasurementOrSubTest && (name == u"aomeasurement" || name == u"aosubtest")))
            return true;
    }
    return false;
}

/// The store derives only one attribute from a base relation, so a further one keeps its base in a property.
void createFurtherRelation(const AttributeDeclaration& declaration, const StringBase& baseName,
                           const StringBase& targetName, IAttributeKx& first, RelationKind kind)
{
    // Decides only how the repetition is reported, as a detail or as an error. The relation is
    // created either way: a second "children" on an `AoTestDevice` is a detail, a repeated base
    // relation that is not in the table is an error.
    const bool allowed = isBaseRelationOf(baseName, declaration.baseElement.GetName());
    ILog& log = declaration.context.log;
    declaration.prefix(allowed ? log.Stream(Kestrix::Logging::kLevelDetail) : log.Error())
        << "Base Attribute \"" << baseName << "\" has a base name which was declared by the attribute \"" << first
        << (allowed ? "\" it is created without base name in OV TAV.\n" : "\"!\n");

    // The bounds come from the attribute that already holds the base relation, not from the
    // declaration, so occurrence counts given in the document have no effect here.
    Cardinality bounds{};
    first.GetCardinality(&bounds.min, &bounds.max);
    declaration.entity.CreateReferenceAttribute(declaration.name, targetName, bounds.min, bounds.max, kind)
        ->SetProperty(property::kBaseName, baseName);
}

// Creates a relation that takes its kind and expected target from the base relation. Without such
// a base relation nothing is created, and the error names the base element that was searched.
void deriveRelation(const AttributeDeclaration& declaration, const StringBase& baseName, const StringBase& targetName,
                    IEntityKx& target)
{
    IAttributeKx* base = declaration.baseElement.FindAttributeByName(baseName);
    if (!base) {
        declaration.error() << "Base Attribute \"" << baseName << "\" does not exist in entity \""
                            << declaration.baseElement << "\"!\n";
        return;
    }
    RelationKind kind{};
    IEntityKx* baseTarget = base->GetReferenceTarget(&kind);

    // Asks whether the entity already has an attribute for this base relation, under whatever name
    // the document gave it. The first declaration takes the base relation itself and later ones go
    // to `createFurtherRelation`.
    if (IAttributeKx* first = declaration.entity.FindAttributeByInternalName(baseName))
        createFurtherRelation(declaration, baseName, targetName, *first, kind);
    else
        declaration.entity.CreateRelation(declaration.name, baseName, targetName);

    // Checked after the relation is made, and reported without undoing it, so a relation to an
    // unexpected target stays in the model.
    if (!isDerivedFrom(target, baseTarget, isTestChildrenRelation(declaration.baseElement.GetName(), baseName)))
        declaration.error() << targetName << " is not derived from " << *baseTarget << "\n";
}

bool isRelation(IAttributeKx& attribute)
{
    return attribute.GetDataType() == DataTypeCode::Reference;
}

// Needs `relation` to be a reference, which `readInverseName` has checked, since the target is
// dereferenced at once. An inverse that fails a test is logged and the relation stays without one.
void linkInverse(const AttributeDeclaration& declaration, IAttributeKx& relation, const StringBase& inverseName)
{
    IEntityKx& target = *relation.GetReferenceTarget(nullptr);
    const auto error = [&](WideView subject) -> ILogOut& {
        return declaration.context.log.Error() << "The Inverse Attribute '" << subject << "' for the attribute '"
                                               << declaration.entity << "." << declaration.name << "' ";
    };
    const StringBase fullName = target.GetName() + u'.' + inverseName;

    IAttributeKx* inverse = target.FindAttributeByName(inverseName);
    if (!inverse) {
        error(inverseName) << "does not exist on target entity '" << target << "'!\n";
    } else if (!isRelation(*inverse)) {
        error(fullName) << "is no relation attribute! So the inverse marker is ignored!\n";
    } else if (IEntityKx* back = inverse->GetReferenceTarget(nullptr); back != &declaration.entity) {
        error(fullName) << "relates to entity '" << *back << "' and not to '" << declaration.entity
                        << "' so it can not be used as an inverse relationship and is ignored!\n";
    } else {
        // Sets the inverse on this relation. The attribute at the other end gets its own call when
        // its declaration names an inverse as well.
        relation.SetInverse(inverse);
    }
}

// An absent upper bound counts as one, so an empty text and "1" give true, while "2" or a word
// gives false.
bool declaresOneRelation(const AttributeDeclaration& declaration)
{
    const StringBase most = declaration.text(tag::kMaxOccurs);
    return most.empty() || most == u"1";
}

/// Whether a declaration without a base relation refers elsewhere, or to another number, than the attribute that it
/// would replace.
bool declaresOtherRelation(const AttributeDeclaration& declaration, IAttributeKx& present, const IEntityKx& target)
{
    // The test for a relation comes first, because the other two comparisons make sense only
    // between references. A present relation with one value differs from a declaration with an
    // upper bound of "5", even if both have the same target.
    return !isRelation(present) || present.IsSingleValued() != declaresOneRelation(declaration) ||
           present.GetReferenceTarget(nullptr) != &target;
}

} // namespace

// The target is settled first, as all three ways need it; without one the declaration is logged
// and dropped.
void createRelationAttribute(const AttributeDeclaration& declaration)
{
    const StringBase targetName = declaration.context.childName(declaration.element, tag::kRefTo);
    IEntityKx* target = declaration.context.model.FindEntity(targetName);
    if (!target) {
        declaration.error() << "Reference \"" << targetName << "\" does not exist!\n";
        return;
    }
    if (IAttributeKx* present = declaration.findNamesake(tag::kBaseRelation)) {
        // True when the present attribute may be replaced and the declaration really differs from
        // it. A declaration that merely repeats the inherited form has nothing to replace and ends
        // in the error below.
        const bool otherForm = declaration.mayRedeclare(*present, tag::kBaseRelation) &&
                               declaresOtherRelation(declaration, *present, *target);
        if (otherForm && declaration.redeclares({DataType::Id, declaresOneRelation(declaration)})) {
            // The bounds are taken from the original declaration and handed to the callback, which
            // gets its entity and name from the declaration passed to it.
            const Cardinality bounds = declaration.readCardinality(DataType::Id);
            return declaration.redeclare(*present, [&](const AttributeDeclaration& spelled) {
                return spelled.entity.CreateReferenceAttribute(spelled.name, targetName, bounds.min, bounds.max,
                                                               RelationKind::Info);
            });
        }
        // Also reached when the form differs but `redeclares` declines; the message then adds that
        // the file's values follow the inherited form.
        declaration.error() << "Attribute called " << declaration.name << " exists already and cannot be created again!"
                            << (otherForm ? " The values of the file are in the inherited form.\n" : "\n");
        return;
    }

    // Declarations with a base relation leave here, so occurrence counts are read only for a plain
    // reference.
    if (const StringBase baseName = declaration.text(tag::kBaseRelation); !baseName.empty())
        return deriveRelation(declaration, baseName, targetName, *target);
    const auto [min, max] = declaration.readCardinality(DataType::Id);
    declaration.entity.CreateReferenceAttribute(declaration.name, targetName, min, max, RelationKind::Info);
}

// Looks the relation up again by name, because the earlier pass may have refused the declaration
// or left another attribute under that name. Both cases are logged and no inverse is set.
void readInverseName(const AttributeDeclaration& declaration)
{
    const StringBase inverseName = declaration.context.childName(declaration.element, tag::kInverseName);
    if (inverseName.empty())
        return;

    ILog& log = declaration.context.log;
    IAttributeKx* relation = declaration.entity.FindAttributeByName(declaration.name);
    if (!relation) {
        log.Warning() << "Entity \"" << declaration.entity << "\" does not have an attribute called \""
                      << declaration.name << "\"!\n";
    } else if (!isRelation(*relation)) {
        log.Error() << "The attribute '" << declaration.entity << "." << declaration.name
                    << "' is no relation attribute! So we can not add an inverse to it!\n";
    } else {
        linkInverse(declaration, *relation, inverseName);
    }
}

} // namespace ATFX
