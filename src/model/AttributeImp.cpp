/*
 * Answers the host's calls on an attribute from the fields of the ToAttributeKx that the object
 * really is, translating them into the host's terms. Failures leave as thrown cErrCodeKx values.
 * Each call that changes the definition first checks that the store is writable. Inverses are set
 * through Pair, which writes both ends, and are found again by name.
 */
#include "model/AttributeImp.h"

#include "model/InterfaceSupport.h"
#include "model/Structure.h"

namespace Kestrix {
namespace {

// The text properties known here; any other name throws NotSupported, in reading as in writing.
constexpr WideView kComplex = u"complex";
constexpr WideView kBaseName = u"baseName";
constexpr WideView kObligatory = u"atfx_obligatory";

ToStructureKx& StoreOf(const ToAttributeKx& attribute)
{
    return attribute.owner().GetStructure();
}

void RequireReference(const ToAttributeKx& attribute)
{
    if (!attribute.IsReference())
        throw cErrCodeKx::WrongDataType;
}

/// The attribute itself when it is one of the store's, else the one that reports the same names.
ToAttributeKx& Counterpart(ToStructureKx& store, IAttributeKx& attribute)
{
    // The host may pass an attribute that is not the store's own, so its entity is first matched
    // to one of this store.
    ToEntityKx* entity = OrThrow(store.FindCounterpart(*attribute.GetEntity()), cErrCodeKx::EntityNotFound);
    ToAttributeKx* own = entity->GetAttributeByIndex(entity->IndexOfAttribute(&attribute));
    // GetName gives the alias, so the search by name must be the one for aliases too. The cast in
    // AsStored holds because `entity` belongs to the store.
    return own ? *own : *AsStored(entity->GetAttributeByName(attribute.GetName()));
}

// Each end keeps the internal name of the other, so GetInverseAttribute works from both.
void Pair(ToAttributeKx& one, ToAttributeKx& other)
{
    one.DeclareInverseOf(other.name());
    other.DeclareInverseOf(one.name());
}

} // namespace

ToAttributeKx& ToIAttributeImp::self()
{
    return static_cast<ToAttributeKx&>(*this);
}

QueryResult ToIAttributeImp::QueryInterface(const InterfaceId& id, void** object)
{
    return AnswerQuery<IAttributeKx>(*this, id, object);
}

uint32_t ToIAttributeImp::AddRef()
{
    return ++references_;
}

uint32_t ToIAttributeImp::Release()
{
    return --references_;
}

StringBase ToIAttributeImp::GetName()
{
    return GetMappedName();
}

// GetName returns a copy of this text, while this returns a reference to it.
const StringBase& ToIAttributeImp::GetMappedName()
{
    ToNameMapCacheKx& maps = StoreOf(self()).GetNameMapCache();
    return maps.LookupAttributeName(self().owner(), self().name(), NameDirection::NameToAlias);
}

StringBase ToIAttributeImp::GetInternalName()
{
    return self().name();
}

const StringBase& ToIAttributeImp::GetInternalNameRef()
{
    return self().name();
}

IEntityKx* ToIAttributeImp::GetEntity()
{
    return &self().owner();
}

DataTypeCode ToIAttributeImp::GetDataType()
{
    return self().type();
}

IEnumKx* ToIAttributeImp::GetEnumeration()
{
    return self().enumeration();
}

void ToIAttributeImp::GetCardinality(int64_t* min, int64_t* max)
{
    const AttributeShape shape = self().shape();
    if (min)
        *min = shape.min;
    // A stored maximum of 0 means no bound and becomes kMany: `Sequence(2)` reports 2 and kMany,
    // `Optional()` reports 0 and 1. Either pointer may be null.
    if (max)
        *max = shape.max == 0 ? kMany : shape.max;
}

bool ToIAttributeImp::IsOptional()
{
    // Goes by the minimum alone, so a sequence that may be empty is optional too.
    return self().shape().min == 0;
}

bool ToIAttributeImp::IsSingleValued()
{
    // Goes by the maximum and not by the aggregate flag: `Sequence(0, 1)` counts as single-valued.
    return self().shape().max == 1;
}

const Inheritance* ToIAttributeImp::GetInheritance()
{
    const auto stored = self().Get<Inheritance>();
    // The host gets a pointer, so the answer is kept in a member that the next call overwrites.
    // Stored numbers above Redeclared are reported as Own.
    reportedInheritance_ = stored <= Inheritance::Redeclared ? stored : Inheritance::Own;
    return &reportedInheritance_;
}

IAttributeKx* ToIAttributeImp::GetBaseAttribute()
{
    // Only a redeclared attribute has a base attribute, sought under the same internal name in the
    // base entity; the others give null.
    IEntityKx* base = self().Is(Inheritance::Redeclared) ? self().owner().GetBaseEntity() : nullptr;
    return base ? base->GetAttributeByInternalName(self().name()) : nullptr;
}

IEntityKx* ToIAttributeImp::GetReferenceTarget(RelationKind* kind)
{
    RequireReference(self());
    if (kind)
        *kind = self().GetReferenceKind();
    // Reports the first target only. `kind` is already written when a missing target throws.
    return OrThrow(self().GetReferenceTargetByIndex(1), cErrCodeKx::EntityNotFound);
}

IAttributeKx* ToIAttributeImp::GetInverseAttribute()
{
    RequireReference(self());
    ToEntityKx* target = self().GetReferenceTargetByIndex(1);
    const StringBase& name = self().GetInverseName();
    // A reference without a declared partner gives null, whereas an attribute that is no reference
    // has thrown above.
    if (!target || name.empty())
        return nullptr;
    // A reader may have kept the partner's name as its file spelled it, which is the alias.
    IAttributeKx* partner = target->FindAttributeByInternalName(name);
    return partner ? partner : target->GetAttributeByName(name);
}

void ToIAttributeImp::SetInverseByName(const StringBase& entityName, const StringBase& attributeName)
{
    ToStructureKx& store = StoreOf(self());
    store.CheckWritable();
    ToAttributeKx& partner = *AsStored(store.GetEntity(entityName)->GetAttributeByName(attributeName));
    Pair(self(), partner);
    // The subtypes listed for this name store an attribute of their own, so each of those must
    // learn the partner as well.
    for (const ToEntityKx* subtype : self().owner().HeirsOf(self().name()))
        Pair(*subtype->FindStoredAttribute(self().name()), partner);
}

void ToIAttributeImp::SetInverse(IAttributeKx* partner)
{
    ToStructureKx& store = StoreOf(self());
    store.CheckWritable();
    // A null partner throws MissingObject before Counterpart dereferences it.
    Pair(self(), Counterpart(store, *OrThrow(partner, cErrCodeKx::MissingObject)));
}

StringBase ToIAttributeImp::GetProperty(const StringBase& name)
{
    if (name == kComplex)
        return texts_.complex ? kComplex : WideView();
    if (name == kBaseName)
        return texts_.baseName;
    if (name != kObligatory)
        throw cErrCodeKx::NotSupported;
    // Three states: never set gives an empty text, otherwise "true" or "false".
    if (!texts_.obligatory)
        return {};
    return *texts_.obligatory ? u"true" : u"false";
}

void ToIAttributeImp::SetProperty(const StringBase& name, const StringBase& value)
{
    StoreOf(self()).CheckWritable();
    // Only the exact words count. Any other text clears `complex`, and "yes" for the obligatory
    // property reads back as "false".
    if (name == kComplex)
        texts_.complex = value == kComplex;
    else if (name == kBaseName)
        texts_.baseName = value;
    else if (name == kObligatory)
        texts_.obligatory = value == u"true";
    else
        throw cErrCodeKx::NotSupported;
}

void ToIAttributeImp::SetMarker()
{
    StoreOf(self()).CheckWritable();
    self().SetMarkerFlag(true);
}

bool ToIAttributeImp::GetMarker()
{
    return self().GetMarkerFlag();
}

bool ToIAttributeImp::HasDefaultValue()
{
    return self().defaultValue() != nullptr;
}

const ValueSequence* ToIAttributeImp::GetDefaultValue()
{
    // Throws when there is no default, so ask HasDefaultValue first. The value stays the
    // attribute's own and lasts until the default is replaced or removed.
    return OrThrow(self().defaultValue(), cErrCodeKx::ValueUndefined);
}

} // namespace Kestrix
