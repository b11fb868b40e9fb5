/*
 * Derives application elements from the base model and keeps the mapping between their internal
 * names and aliases. `CreateApplicationElement` makes an element, records it as a name map
 * instance and marks its plain attributes `Unclaimed`; `MapAttribute` then defines the ones in
 * use, and `RemoveMappedAttributes` drops what is left. The steps have to run in that order. The
 * mapping itself lives in instances of the store, which the name map cache speeds up, so the cache
 * is cleared when a new element is recorded.
 */
#include "model/BaseModelBuilder.h"

#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/NameMapCache.h"
#include "model/Structure.h"

#include <set>

namespace Kestrix {
namespace {

// The name itself and then up to nine appended "1"s: `Engine`, `Engine1`, `Engine11` and so on.
constexpr int kNameAttempts = 10;

// Answers an empty list for a null entity, which lets callers pass on the result of a failed
// `FindEntity`. The count is asked first to size the buffer, and the list is then cut to the count
// that the selection reports.
std::vector<ToInstKx*> VisibleInstances(const ToEntityKx* entity)
{
    if (!entity)
        return {};
    int32_t count = entity->InstanceCount(SelectionMode::Visible);
    std::vector<ToInstKx*> records(count);
    entity->SelectInstances(SelectionMode::Visible, 0, count, records.data(), &count);
    records.resize(count);
    return records;
}

// Positions count from 1. Empty places in the list are removed, so callers can use each pointer
// without a test.
std::vector<ToInstKx*> References(const ToInstKx& record, WideView attribute)
{
    std::vector<ToInstKx*> targets(record.GetValueCount(attribute));
    record.GetReferenceValues(attribute, targets.data(), 1, static_cast<int32_t>(targets.size()));
    std::erase(targets, nullptr);
    return targets;
}

// Answers the first match in the order of the records, or null. Records without a value are passed
// over.
ToInstKx* FindByText(const std::vector<ToInstKx*>& records, WideView attribute, WideView text)
{
    for (ToInstKx* record : records) {
        const auto value = record->Value<StringBase>(attribute);
        if (value && *value == text)
            return record;
    }
    return nullptr;
}

// Turns the placeholder into a real subtype in place, so that relations which already point at it
// stay valid. Supertype and subtype each record the other, hence the two calls on leaving the root
// and the two on joining the base. Erasing the mark keeps the entity from being taken for a
// placeholder again.
void DeclarePlaceholder(ToEntityKx& placeholder, ToEntityKx& base)
{
    placeholder.EraseAttribute(names::kPlaceholderMark);
    if (ToEntityKx* root = placeholder.GetLastSupertype()) {
        placeholder.RemoveSupertype(*root);
        root->RemoveSubtype(placeholder);
    }
    placeholder.AddSupertype(base);
    base.AddSubtype(placeholder);
    placeholder.InheritAttributes(base, base.AttributeCount());
}

// Takes the name by value because the loop extends it. If `Engine` is a finished entity, `Engine1`
// is tried next; if it is a placeholder, it is declared and used under its own name.
ToEntityKx* DeriveUnderFreeName(ToEntityKx& base, StringBase name, int32_t id)
{
    ToStructureKx& store = base.GetStructure();
    ToEntityKx* existing = nullptr;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt, name += u'1') {
        existing = store.FindEntityByName(name);
        if (!existing)
            return store.CreateDerivedEntity(name, base, id);
        // A placeholder that the base itself descends from cannot become its subtype, as the two
        // would then be supertypes of each other.
        if (existing->HasAttribute(names::kPlaceholderMark) && !base.IsKindOf(existing)) {
            DeclarePlaceholder(*existing, base);
            break;
        }
    }
    return existing;
}

void MarkPlainAttributesUnclaimed(ToEntityKx& element)
{
    for (const auto& attribute : element.attributes()) {
        const StringBase& name = attribute->name();
        // References keep their state, and so do the two named attributes, which means
        // `RemoveMappedAttributes` does not remove them for want of a mapping.
        if (!attribute->IsReference() && name != names::kInstanceAttributes && name != names::kValues)
            attribute->Set(Inheritance::Unclaimed);
    }
}

cErrCodeKx RedefineReference(ToEntityKx& entity, WideView name, ToEntityKx* target, AttributeShape shape)
{
    if (!target)
        return cErrCodeKx::EntityNotFound;
    // The relation kind is read before the new attribute replaces the old one, and is put back
    // afterwards. Without this, a child relation would lose its kind when it is redefined.
    const ToAttributeKx* old = entity.FindStoredAttribute(name);
    const RelationKind kind = old ? old->Get<RelationKind>() : RelationKind::Unspecified;
    const cErrCodeKx result = entity.AddReferenceAttribute(name, target, shape);
    return Failed(result) ? result : entity.SetAttributeProperty(name, kind);
}

/// Appends to one reference list of many owners, reading each owner's list only once.
class BackReferences {
public:
    // Keeps only a view of the list name, so the text must outlive this object.
    explicit BackReferences(WideView list) : list_(list) {}

    /// Answers whether the referrer was missing and is now in the list.
    bool Add(ToInstKx& owner, ToInstKx& referrer)
    {
        ToAttributeKx* attribute = owner.GetEntity().FindStoredAttribute(list_);
        if (!attribute || !attribute->IsReference())
            return false;
        const int32_t count = owner.GetValueCount(list_);
        // The first empty list that is met directs the attribute at the entity of the referrer.
        // `retargeted_` allows this once per object, and the exchange is not reached while lists
        // have entries.
        if (count == 0 && !std::exchange(retargeted_, true))
            attribute->SetReferenceTargets({&referrer.GetEntity()});
        // The insertion succeeds only on the first visit to an owner, and only then is its list
        // read.
        if (owners_.insert(&owner).second) {
            for (ToInstKx* listed : References(owner, list_))
                listed_.emplace(&owner, listed);
        }
        // Appends behind the last entry: with three listed, the new one goes to position 4.
        // Additions are not entered in `listed_`, so a caller should offer each pair just once.
        return !listed_.contains({&owner, &referrer}) && !Failed(owner.SetReferenceValue(list_, &referrer, count + 1));
    }

private:
    WideView list_;
    bool retargeted_ = false;
    // Owners whose lists have been read into `listed_`.
    std::set<ToInstKx*> owners_;
    // Pairs of owner and referrer that were in the lists when each owner was first visited.
    std::set<std::pair<ToInstKx*, ToInstKx*>> listed_;
};

} // namespace

// Without a store the name comes back unchanged.
StringBase ToBaseModelBuilderKx::TranslateEntityName(WideView name, Translation direction) const
{
    if (!store_)
        return name;
    return store_->GetNameMapCache().LookupEntityNameCopy(
        name, direction == Translation::ToAlias ? NameDirection::NameToAlias : NameDirection::AliasToName);
}

StringBase ToBaseModelBuilderKx::TranslateAttributeName(const ToEntityKx* entity, WideView name,
                                                        Translation direction) const
{
    const bool toAlias = direction == Translation::ToAlias;
    // A direction that is neither of the two leaves the name as it is, whereas
    // `TranslateEntityName` takes whatever is not `ToAlias` as the way back.
    if (!store_ || !entity || name.empty() || (!toAlias && direction != Translation::ToInternalName))
        return name;
    return store_->GetNameMapCache().LookupAttributeNameCopy(
        *entity, name, toAlias ? NameDirection::NameToAlias : NameDirection::AliasToName);
}

bool ToBaseModelBuilderKx::HasAttributeAlias(const ToEntityKx& entity, WideView name) const
{
    return store_ && store_->GetNameMapCache().HasAttributeAlias(entity, name);
}

// Reads the instances themselves and not the cache. Without a store or a name map entity the list
// is empty, and the answer is null.
ToInstKx* ToBaseModelBuilderKx::FindNameMapInstance(const ToEntityKx& entity) const
{
    return FindByText(VisibleInstances(FindEntity(names::kNameMap)), names::kEntityName, entity.GetInternalName());
}

ToInstKx* ToBaseModelBuilderKx::FindNameMapInstanceByAlias(WideView alias) const
{
    return FindByText(VisibleInstances(FindEntity(names::kNameMap)), names::kAliasNames, alias);
}

// Searches only the attribute maps that belong to the entity's own name map. The alias itself is
// the answer when there is no map, no entry, or an entry without a name.
StringBase ToBaseModelBuilderKx::FindAttributeNameByAlias(const ToEntityKx& entity, WideView alias) const
{
    const ToInstKx* map = FindNameMapInstance(entity);
    const ToInstKx* entry =
        map ? FindByText(References(*map, names::kAttributeMapping), names::kAliasNames, alias) : nullptr;
    return entry ? entry->Value<StringBase>(names::kAttributeName).value_or(alias) : StringBase(alias);
}

ToInstKx* ToBaseModelBuilderKx::CreateInstanceForAlias(WideView alias)
{
    const ToInstKx* map = FindNameMapInstanceByAlias(alias);
    ToEntityKx* entity = map ? FindEntity(map->Value<StringBase>(names::kEntityName).value_or(u"")) : nullptr;
    return entity ? entity->CreateInstance() : nullptr;
}

ToEntityKx* ToBaseModelBuilderKx::FindOrCreatePlaceholder(WideView name)
{
    ToEntityKx* entity = FindEntity(name);
    // A builder that was given a finished store has no application root, so it can find entities
    // here but not create them.
    if (entity || !applicationRoot_)
        return entity;
    entity = store_->CreateDerivedEntity(name, *applicationRoot_, 0);
    // The mark is what later tells a placeholder from a finished entity, in `DeriveUnderFreeName`.
    if (entity)
        entity->AddAttributeOfType(names::kPlaceholderMark, DataTypeCode::Long, AttributeShape::Mandatory());
    return entity;
}

ToEntityKx* ToBaseModelBuilderKx::CreateApplicationElement(WideView baseName, WideView name)
{
    ToEntityKx* nameMap = FindEntity(names::kNameMap);
    ToEntityKx* base = FindEntity(baseName);
    // All that is needed is checked before the store is changed, so a refusal leaves nothing
    // behind.
    if (!nameMap || !base || !FindEntity(names::kBaseEntity))
        return nullptr;
    ToEntityKx* element = DeriveUnderFreeName(*base, name, FindBaseId(baseName));
    if (!element)
        return nullptr;

    // Records the name in use next to the one asked for. If `Engine` was taken, the internal name
    // is `Engine1` and the alias `Engine`.
    if (ToInstKx* map = nameMap->CreateInstance()) {
        map->SetStringValue(names::kEntityName, element->GetInternalName());
        map->SetStringValue(names::kAliasNames, name);
        map->SetStringValue(names::kBaseElementName, baseName);
    }
    // Must follow the new map instance, or lookups could still answer from before it existed.
    store_->GetNameMapCache().ClearNameMapCache();
    MarkPlainAttributesUnclaimed(*element);
    return element;
}

ToEntityKx* ToBaseModelBuilderKx::CreateApplicationElementById(int32_t baseId, WideView name)
{
    return CreateApplicationElement(FindBaseName(baseId), name);
}

cErrCodeKx ToBaseModelBuilderKx::MapAttribute(ToEntityKx& entity, WideView name, WideView alias, DataTypeCode type,
                                              AttributeShape shape)
{
    // Also covers a builder without a store, for which no map is found; that is why `store_` can
    // be used below.
    if (!FindNameMapInstance(entity))
        return cErrCodeKx::EntityNotFound;
    const bool isReference = type == DataTypeCode::Reference;
    // For a reference the alias also names the target. It is translated to an internal name first,
    // and a target not declared yet becomes a placeholder.
    ToEntityKx* target =
        isReference ? FindOrCreatePlaceholder(TranslateEntityName(alias, Translation::ToInternalName)) : nullptr;

    // Lets the definition take the place of an inherited attribute of the same name. It is
    // switched off again before the result is looked at, so a failure does not leave it on.
    entity.SetReplaceAttributes(true);
    const cErrCodeKx result =
        isReference ? RedefineReference(entity, name, target, shape) : entity.AddAttributeOfType(name, type, shape);
    entity.SetReplaceAttributes(false);
    if (Failed(result))
        return result;

    // Reached only when the attribute was made, so no alias is recorded for one that failed.
    entity.SetAttributeBaseNameByName(name, name);
    return store_->GetNameMapCache().CreateAttributeMapInstance(entity, alias, name);
}

int32_t ToBaseModelBuilderKx::RemoveMappedAttributes()
{
    if (!store_)
        return 0;
    store_->GetNameMapCache().ClearNameMapCache();
    int32_t removed = 0;
    for (const auto& entity : store_->entities()) {
        const ToEntityKx* supertype = entity->GetLastSupertype();
        // An attribute that a subtype has left unclaimed stays if its application supertype has
        // claimed it: when `A` maps `minimum`, a `B` derived from `A` keeps it. Base elements are
        // left out, because their attributes are not marked `Unclaimed` and would make everything
        // count as claimed.
        const auto claimedBySupertype = [&](WideView name) {
            const ToAttributeKx* source =
                supertype && !IsAoElement(*supertype) ? supertype->FindStoredAttribute(name) : nullptr;
            return source && !source->Is(Inheritance::Unclaimed);
        };
        removed += entity->EraseAttributesIf([&](const ToAttributeKx& attribute) {
            return attribute.Is(Inheritance::Unclaimed) && !claimedBySupertype(attribute.name());
        });
    }
    return removed;
}

int32_t ToBaseModelBuilderKx::LinkBackReferences(WideView ownerName, WideView list, WideView referrerName,
                                                 WideView reference)
{
    ToEntityKx* ownerKind = FindEntity(ownerName);
    // An entity can only be found through a store, so this test also guards the use of `store_`
    // below.
    if (!ownerKind)
        return -1;
    ToEntityKx* referrerKind = FindEntity(referrerName);
    // One object serves the whole call, so an owner with many referrers has its list read once.
    BackReferences backReferences(list);
    int32_t added = 0;
    for (const auto& entity : store_->entities()) {
        // Takes in subtypes of the referrer too, since each entity holds its own instances.
        if (!entity->IsKindOf(referrerKind))
            continue;
        for (const auto& referrer : entity->instances()) {
            // A reference that is not set gives null, and the instance is passed over without
            // being counted.
            ToInstKx* owner = referrer->Value<ToInstKx*>(reference).value_or(nullptr);
            if (owner && owner->IsKindOf(ownerKind) && backReferences.Add(*owner, *referrer))
                ++added;
        }
    }
    return added;
}

} // namespace Kestrix
