/*
 * Answers the host's calls by passing them to the `ToEntityKx` that the object is. On the way,
 * positions that count from 0 become indexes that count from 1, aliases are translated by the
 * store's name map, and missing objects and error codes become exceptions. The functions that
 * change the entity ask the store whether it is writable before they do anything else.
 */
#include "model/EntityImp.h"

#include "model/InterfaceSupport.h"
#include "model/Structure.h"

#include <algorithm>

namespace Kestrix {
namespace {

constexpr WideView kAbstract = u"abstract";
constexpr WideView kTrue = u"true";
constexpr WideView kFalse = u"false";

const StringBase& Translate(const ToEntityKx& entity, const StringBase& attributeName, NameDirection direction)
{
    return entity.GetStructure().GetNameMapCache().LookupAttributeName(entity, attributeName, direction);
}

/// A position that is too large becomes an index below 1.
int32_t IndexAt(uint32_t position)
{
    // Added while still unsigned, where overflow wraps: 0 becomes 1, 4294967295 becomes 0 and
    // 2147483647 becomes the lowest negative number. Lookups by index answer null for the last
    // two.
    return static_cast<int32_t>(position + 1);
}

} // namespace

ToEntityKx& ToIEntityImpKx::self()
{
    // The cast is unchecked, so nothing but `ToEntityKx` may derive from this class.
    return static_cast<ToEntityKx&>(*this);
}

QueryResult ToIEntityImpKx::QueryInterface(const InterfaceId& id, void** object)
{
    return AnswerQuery<IEntityKx>(*this, id, object);
}

uint32_t ToIEntityImpKx::AddRef()
{
    return ++references_;
}

uint32_t ToIEntityImpKx::Release()
{
    // Only counts; reaching 0 has no effect.
    return --references_;
}

StringBase ToIEntityImpKx::GetName()
{
    return GetMappedName();
}

const StringBase& ToIEntityImpKx::GetMappedName()
{
    const StringBase& name = self().GetInternalName();
    // Entities of this category answer their internal name without a lookup in the map.
    if (self().category() == EntityCategory::NameMap)
        return name;
    return self().GetStructure().GetNameMapCache().LookupEntityName(name, NameDirection::NameToAlias);
}

IModelKx* ToIEntityImpKx::GetModel()
{
    return &self().GetStructure();
}

IModelNamespaceKx* ToIEntityImpKx::GetNamespace()
{
    return self().space();
}

EntityCategory ToIEntityImpKx::GetCategory()
{
    return self().category();
}

StringBase ToIEntityImpKx::GetProperty(const StringBase& name)
{
    // Gives the host the internal name even where an alias hides it from `GetName`.
    if (name.view() == u"<oldname/>")
        return self().GetInternalName();
    if (name.view() == kAbstract)
        return self().IsAbstract() ? kTrue : kFalse;
    throw cErrCodeKx::MissingObject;
}

void ToIEntityImpKx::SetProperty(const StringBase& name, const StringBase& value)
{
    self().GetStructure().CheckWritable();
    // Only the abstract flag can be written, and only with these exact spellings: "True" or "1" is
    // refused, and so is writing the internal name.
    if (name.view() != kAbstract || (value.view() != kTrue && value.view() != kFalse))
        throw cErrCodeKx::MissingObject;
    self().SetAbstract(value.view() == kTrue);
}

int32_t ToIEntityImpKx::GetAttributeCount()
{
    return self().AttributeCount();
}

IAttributeKx* ToIEntityImpKx::GetAttribute(uint32_t position)
{
    // A position past the end gives null, which becomes the exception.
    return OrThrow(self().GetAttributeByIndex(IndexAt(position)), cErrCodeKx::AttributeNotFound);
}

IAttributeKx* ToIEntityImpKx::GetAttributeByName(const StringBase& name)
{
    return OrThrow(FindAttributeByName(name), cErrCodeKx::AttributeNotFound);
}

IAttributeKx* ToIEntityImpKx::GetAttributeByInternalName(const StringBase& name)
{
    return OrThrow(FindAttributeByInternalName(name), cErrCodeKx::AttributeNotFound);
}

IAttributeKx* ToIEntityImpKx::FindAttributeByName(const StringBase& name)
{
    // An alias outlasts its attribute, and must not hide a later one of that name.
    ToAttributeKx* found = self().FindStoredAttribute(Translate(self(), name, NameDirection::AliasToName));
    // If the alias "Label" leads to "Name" and "Name" has been erased, an attribute that is itself
    // called "Label" is still found.
    return found ? found : self().FindStoredAttribute(name);
}

IAttributeKx* ToIEntityImpKx::FindAttributeByInternalName(const StringBase& name)
{
    return self().FindStoredAttribute(name);
}

int32_t ToIEntityImpKx::IndexOfAttribute(IAttributeKx* attribute)
{
    const auto attributes = self().attributes();
    // Compares addresses, not names, so an equally named attribute of another entity, or null,
    // gives 0.
    const auto found = std::ranges::find_if(attributes, [&](const auto& own) { return own.get() == attribute; });
    // The answer counts from 1, while `GetAttribute` counts from 0: an answer of 3 is position 2
    // there.
    return found == attributes.end() ? 0 : static_cast<int32_t>(found - attributes.begin()) + 1;
}

StringBase ToIEntityImpKx::AttributeAliasToName(const StringBase& alias)
{
    return Translate(self(), alias, NameDirection::AliasToName);
}

StringBase ToIEntityImpKx::AttributeNameToAlias(const StringBase& internalName)
{
    return Translate(self(), internalName, NameDirection::NameToAlias);
}

void ToIEntityImpKx::RemoveAttribute(const StringBase& internalName)
{
    self().GetStructure().CheckWritable();
    // Takes the internal name alone; an alias is not translated here.
    ThrowIfFailed(self().EraseAttribute(internalName));
}

int32_t ToIEntityImpKx::GetSubtypeCount()
{
    return self().SubtypeCount();
}

IEntityKx* ToIEntityImpKx::GetSubtype(uint32_t position)
{
    return OrThrow(self().GetDirectSubtype(IndexAt(position)), cErrCodeKx::EntityNotFound);
}

IEntityKx* ToIEntityImpKx::GetSupertype()
{
    // With several supertypes the host sees only the last; without one it gets null rather than an
    // exception.
    return self().GetLastSupertype();
}

// Climbs from the entity itself, by the last supertype each time, to the first one whose schema
// name differs from the store's. If Door and Panel carry the store's name and Root, above them,
// another, Door answers Root. An entity with a foreign schema name answers itself.
IEntityKx* ToIEntityImpKx::GetBaseEntity()
{
    const ToStructureKx& store = self().GetStructure();
    ToEntityKx* entity = &self();
    // A chain longer than the model is a cycle.
    for (int32_t steps = store.EntityCount(); entity && steps > 0; --steps) {
        if (entity->GetSchemaName().view() != store.GetSchemaName().view())
            return entity;
        entity = entity->GetLastSupertype();
    }
    // Reached when the chain ends, or goes round, within the store's own schema.
    return nullptr;
}

bool ToIEntityImpKx::IsKindOf(IEntityKx* other)
{
    // An entity is a kind of itself.
    return self().DescendsFrom(other);
}

void ToIEntityImpKx::Reserved36()
{
    throw cErrCodeKx::NotSupported;
}

} // namespace Kestrix
