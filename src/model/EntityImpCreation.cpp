/*
 * Creates attributes and relations on an entity and hands each one down to the entity's
 * descendants. A creating path first checks the entity and its arguments, then adds the attribute,
 * sets its presence or alias and, where one is given, its default, and ends in PassToSubtypes.
 * Methods without a default value forward to the variant that takes one, and those that take a
 * target by name or by pointer differ only in how FindTarget resolves it. Errors leave as thrown
 * cErrCodeKx values, including the result codes that the entity's own add operations return.
 */
#include "model/InterfaceSupport.h"
#include "model/Structure.h"
#include "plugin/hosttypes/ValueSequence.h"

#include <algorithm>
#include <utility>

namespace Kestrix {
namespace {

// The structure is asked first, so what it throws takes precedence over InvalidObject, which is
// for an entity that is its own base.
void CheckExtensible(ToEntityKx& entity)
{
    entity.GetStructure().CheckWritable();
    if (entity.GetBaseEntity() == &entity)
        throw cErrCodeKx::InvalidObject;
}

/// The base element, of which the entity must be a direct subtype.
ToEntityKx& DirectBase(ToEntityKx& entity)
{
    // With a further level between the entity and its base entity the two pointers differ, so such
    // an entity is refused just like one without a supertype.
    ToEntityKx* supertype = entity.GetLastSupertype();
    if (!supertype || supertype != entity.GetBaseEntity())
        throw cErrCodeKx::SupertypeNotFound;
    return *supertype;
}

/// An internal name that hides behind an alias of its own is free to be reported by another attribute.
void CheckAliasIsFree(ToEntityKx& entity, const StringBase& alias)
{
    IAttributeKx* found = entity.FindAttributeByName(alias);
    if (found && found->GetMappedName() == alias)
        throw cErrCodeKx::AttributeExists;
}

// Turns the interface's 64-bit bounds into a stored shape, in which a maximum of 0 stands for
// kMany and the leading flag is false only for a maximum of 1. So (0, 1) becomes {false, 0, 1},
// (2, 5) becomes {true, 2, 5} and (1, kMany) becomes {true, 1, 0}.
AttributeShape ShapeOf(int64_t min, int64_t max)
{
    const bool fits = std::in_range<int32_t>(min) && std::in_range<int32_t>(max);
    // The pair (0, 0) passes the comparison of minimum and maximum and needs a test of its own, as
    // its maximum would be stored just like kMany. A pair such as (3, 2) fails the comparison.
    if (!fits || (min > max && max != kMany) || (min == 0 && max == 0))
        throw cErrCodeKx::OutOfRange;
    return {max != 1, static_cast<int32_t>(min), max == kMany ? 0 : static_cast<int32_t>(max)};
}

/// The attribute that an operation of the entity has just made, given that operation's result.
ToAttributeKx& Made(ToEntityKx& entity, WideView name, cErrCodeKx result)
{
    // The result must be checked before the look-up, whose answer is dereferenced without a test.
    ThrowIfFailed(result);
    return *entity.FindStoredAttribute(name);
}

/// The same for an attribute of the application's own, whose bounds tell whether it is optional.
ToAttributeKx& MadeOwn(ToEntityKx& entity, WideView name, cErrCodeKx result)
{
    ToAttributeKx& attribute = Made(entity, name, result);
    // Only a shape equal to Optional() counts as optional; any other is marked Mandatory, whatever
    // its minimum.
    const bool optional = attribute.shape() == AttributeShape::Optional();
    entity.SetAttributeProperty(name, optional ? Presence::Optional : Presence::Mandatory);
    return attribute;
}

// The attribute keeps the base's internal name, and the alias goes into the structure's name map
// cache for the owning entity.
void Redeclare(ToAttributeKx& attribute, WideView alias)
{
    attribute.Set(Inheritance::Redeclared);
    ToEntityKx& entity = attribute.owner();
    entity.GetStructure().GetNameMapCache().CreateAttributeMapInstance(entity, alias, attribute.name());
}

// A null value means that no default was given and changes nothing, while an empty sequence is
// passed on as null. Both an empty and a filled one need bounds of exactly 1 to 1, so a value
// given with bounds (0, 1) ends in NotAvailable.
void SetDefault(ToAttributeKx& attribute, const ValueSequence* value)
{
    if (!value)
        return;
    if (attribute.shape().min != 1 || attribute.shape().max != 1)
        throw cErrCodeKx::NotAvailable;
    ThrowIfFailed(attribute.SetDefaultValue(value->GetCount() > 0 ? value : nullptr));
}

/// The last step for every new attribute.
IAttributeKx* PassToSubtypes(ToAttributeKx& attribute)
{
    // Each descendant's entry is made from the attribute passed in, not from that of its nearest
    // supertype. Properties, alias and default are therefore set on the attribute before this
    // step.
    for (ToEntityKx* subtype : attribute.owner().Descendants())
        Made(*subtype, attribute.name(), subtype->AddAttribute(attribute)).Set(Inheritance::Inherited);
    return &attribute;
}

IAttributeKx* AddReference(ToEntityKx& entity, WideView name, ToEntityKx* target, int64_t min, int64_t max,
                           RelationKind kind)
{
    CheckExtensible(entity);
    // The bounds are judged before the target, so bad bounds together with an unknown target name
    // give OutOfRange.
    const AttributeShape shape = ShapeOf(min, max);
    OrThrow(target, cErrCodeKx::EntityNotFound);
    ToAttributeKx& attribute = MadeOwn(entity, name, entity.AddReferenceAttribute(name, target, shape));
    // Any kind other than Child is stored as Info.
    attribute.Set(kind == RelationKind::Child ? RelationKind::Child : RelationKind::Info);
    return PassToSubtypes(attribute);
}

// Bounds, kind and internal name come from the base element's relation; only the target and the
// alias are the caller's.
IAttributeKx* AddRelation(ToEntityKx& entity, const StringBase& alias, const StringBase& baseName, ToEntityKx* target)
{
    CheckExtensible(entity);
    const ToAttributeKx& base = *AsStored(DirectBase(entity).GetAttributeByName(baseName));
    CheckAliasIsFree(entity, alias);
    OrThrow(target, cErrCodeKx::EntityNotFound);

    // The caller's spelling stays, unless it named the base relation by an alias.
    const StringBase& name = entity.GetStructure().NamesEqual(baseName, base.name()) ? baseName : base.name();
    // These bounds are already in stored form and must not go through ShapeOf, which would refuse
    // an unbounded (1, 0) as a minimum above its maximum.
    const AttributeShape shape{base.shape().max != 1, base.shape().min, base.shape().max};
    ToAttributeKx& relation = Made(entity, name, entity.AddReferenceAttribute(name, target, shape));
    relation.Set(base.Get<RelationKind>());
    Redeclare(relation, alias);
    return PassToSubtypes(relation);
}

// A null result is left to AddReference and AddRelation, which turn it into EntityNotFound after
// their own checks.
ToEntityKx* FindTarget(const ToEntityKx& entity, const StringBase& reportedName)
{
    return AsStored(entity.GetStructure().FindEntity(reportedName));
}

ToEntityKx* FindTarget(const ToEntityKx& entity, IEntityKx* target)
{
    // This function runs while the arguments of AddReference or AddRelation are evaluated, before
    // their CheckExtensible. Checking here keeps the structure's refusal ahead of the one for a
    // null target.
    entity.GetStructure().CheckWritable();
    return entity.GetStructure().FindCounterpart(*OrThrow(target, cErrCodeKx::EntityNotFound));
}

} // namespace

IAttributeKx* ToIEntityImpKx::CreateAttribute(const StringBase& name, DataTypeCode type, int64_t min, int64_t max)
{
    return CreateAttributeWithDefault(name, type, min, max, nullptr);
}

IAttributeKx* ToIEntityImpKx::CreateAttributeWithDefault(const StringBase& name, DataTypeCode type, int64_t min,
                                                         int64_t max, const ValueSequence* value)
{
    CheckExtensible(self());
    const AttributeShape shape = ShapeOf(min, max);
    // References have creation methods of their own, which also take a target and a kind.
    if (type == DataTypeCode::Unknown || type == DataTypeCode::Reference || type == DataTypeCode::Blob)
        throw cErrCodeKx::WrongValueType;
    ToAttributeKx& attribute = MadeOwn(self(), name, self().AddAttributeOfType(name, type, shape));
    SetDefault(attribute, value);
    return PassToSubtypes(attribute);
}

IAttributeKx* ToIEntityImpKx::CreateEnumAttribute(const StringBase& name, IEnumKx* enumeration, int64_t min,
                                                  int64_t max)
{
    return CreateEnumAttributeWithDefault(name, enumeration, min, max, nullptr);
}

IAttributeKx* ToIEntityImpKx::CreateEnumAttributeWithDefault(const StringBase& name, IEnumKx* enumeration, int64_t min,
                                                             int64_t max, const ValueSequence* value)
{
    CheckExtensible(self());
    const AttributeShape shape = ShapeOf(min, max);
    // Tested before the entity is touched, so a null enumeration adds no attribute.
    OrThrow(enumeration, cErrCodeKx::EnumerationError);
    ToAttributeKx& attribute = MadeOwn(self(), name, self().AddEnumAttribute(name, enumeration, shape));
    SetDefault(attribute, value);
    return PassToSubtypes(attribute);
}

IAttributeKx* ToIEntityImpKx::CreateReferenceAttribute(const StringBase& name, const StringBase& targetName,
                                                       int64_t min, int64_t max, RelationKind kind)
{
    return AddReference(self(), name, FindTarget(self(), targetName), min, max, kind);
}

IAttributeKx* ToIEntityImpKx::CreateReferenceAttributeTo(const StringBase& name, IEntityKx* target, int64_t min,
                                                         int64_t max, RelationKind kind)
{
    return AddReference(self(), name, FindTarget(self(), target), min, max, kind);
}

IAttributeKx* ToIEntityImpKx::CreateRelation(const StringBase& alias, const StringBase& baseName,
                                             const StringBase& targetName)
{
    return AddRelation(self(), alias, baseName, FindTarget(self(), targetName));
}

IAttributeKx* ToIEntityImpKx::CreateRelationTo(const StringBase& alias, const StringBase& baseName, IEntityKx* target)
{
    return AddRelation(self(), alias, baseName, FindTarget(self(), target));
}

IAttributeKx* ToIEntityImpKx::DeriveAttribute(const StringBase& alias, const StringBase& baseName)
{
    return DeriveAttributeWithDefault(alias, baseName, nullptr);
}

IAttributeKx* ToIEntityImpKx::DeriveAttributeWithDefault(const StringBase& alias, const StringBase& baseName,
                                                         const ValueSequence* value)
{
    // DirectBase would otherwise report a missing supertype before the structure had been asked;
    // the call below checks again for those who enter there.
    self().GetStructure().CheckWritable();
    return DeriveAttributeFromWithDefault(alias, DirectBase(self()).GetAttributeByName(baseName), value);
}

IAttributeKx* ToIEntityImpKx::DeriveAttributeFrom(const StringBase& alias, IAttributeKx* base)
{
    return DeriveAttributeFromWithDefault(alias, base, nullptr);
}

IAttributeKx* ToIEntityImpKx::DeriveAttributeFromWithDefault(const StringBase& alias, IAttributeKx* base,
                                                             const ValueSequence* value)
{
    CheckExtensible(self());
    OrThrow(base, cErrCodeKx::AttributeNotFound);
    CheckAliasIsFree(self(), alias);
    ToEntityKx& baseEntity = DirectBase(self());
    // Going through the index swaps the caller's interface pointer for the base entity's stored
    // attribute, and refuses an attribute that the base entity does not hold.
    ToAttributeKx& original =
        *OrThrow(baseEntity.GetAttributeByIndex(baseEntity.IndexOfAttribute(base)), cErrCodeKx::EntityNotFound);

    ToAttributeKx& attribute = Made(self(), original.name(), self().AddAttribute(original));
    Redeclare(attribute, alias);
    // The bounds were taken over from the original, so they decide whether a default is possible
    // here.
    SetDefault(attribute, value);
    return PassToSubtypes(attribute);
}

} // namespace Kestrix
