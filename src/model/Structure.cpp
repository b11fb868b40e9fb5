/*
 * Owns the entities of a store and keeps the name index, the table of positions and the name map
 * cache in step with the entity list. Creation appends to the list and enters the name. Removal
 * first detaches the entity, then takes it out of the links of all entities, and only then
 * destroys it, so the steps must keep that order. Changes of order drop the positions, which
 * `IndexOfEntity` makes again when asked. The conversions at the end run on the converter from the
 * options.
 */
#include "model/Structure.h"

#include "instances/ValueConverter.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace Kestrix {

std::unique_ptr<ToStructureKx> CreateStructure(const IStepFormat* stepFormat)
{
    try {
        return std::make_unique<ToStructureKx>(stepFormat);
    } catch (const std::bad_alloc&) {
        // Only a lack of memory turns into null; other exceptions reach the caller.
        return nullptr;
    }
}

// Base classes are constructed before members, so the settings already hold their defaults here.
// The version text is a copy: setting the option later does not change it.
ToStructureKx::ToStructureKx(const IStepFormat* stepFormat)
    : stepFormat_(stepFormat), versionText_(settings().versionText)
{}

ToStructureKx::~ToStructureKx()
{
    // All entities let go of their records while every entity still exists; the entities
    // themselves are destroyed after this body, with the members.
    for (const auto& entity : entities_)
        entity->FreeInstanceRecords();
}

void ToStructureKx::SetSchemaName(WideView name)
{
    schemaName_ = name;
}

bool ToStructureKx::NamesEqual(WideView a, WideView b) const
{
    return caseSensitive_ ? a == b : ov::qkt::EqualsNoCase(a, b);
}

ToEntityKx* ToStructureKx::GetEntityByIndex(int32_t index) const
{
    // Indexes count from 1: with three entities, 1 to 3 are valid, while 0 and 4 give null.
    return index >= 1 && index <= EntityCount() ? entities_[index - 1].get() : nullptr;
}

ToEntityKx* ToStructureKx::FindEntityByName(WideView name) const
{
    return entityIndex_.Find(name, caseSensitive_);
}

ToEntityKx* ToStructureKx::FindEntityById(int32_t id) const
{
    // Ids are not checked for repeats on creation; of several equal ones, the first in list order
    // is found.
    const auto found = std::ranges::find(entities_, id, &ToEntityKx::GetId);
    return found == entities_.end() ? nullptr : found->get();
}

// A read log names an entity by its index for every reference that it cannot resolve.
int32_t ToStructureKx::IndexOfEntity(const ToEntityKx* entity) const
{
    // Equal sizes are taken to mean that the table is current. A change of order keeps the size,
    // so whatever reorders or removes entities must call `ForgetPositions`, or old indexes would
    // be answered. An entity not in the list, or null, gives 0.
    if (positions_.size() != entities_.size()) {
        positions_.clear();
        for (int32_t index = 1; index <= EntityCount(); ++index)
            positions_.emplace(entities_[index - 1].get(), index);
    }
    const auto found = positions_.find(entity);
    return found == positions_.end() ? 0 : found->second;
}

void ToStructureKx::ForgetPositions()
{
    // Clearing costs the table's size even when it is empty.
    if (!positions_.empty())
        positions_.clear();
}

ToEntityKx* ToStructureKx::CreateEntity(WideView name, int32_t id)
{
    if (name.empty() || HasEntity(name))
        return nullptr;
    ToEntityKx* entity = entities_.emplace_back(std::make_unique<ToEntityKx>(name, *this)).get();
    entity->SetId(id);
    entityIndex_.Insert(name, entity);
    // Extends the table only if it covered all entities before this one: with 3 positions and now
    // 4 entities, the new one gets index 4. An empty table stays empty until somebody asks for an
    // index.
    if (!positions_.empty() && positions_.size() + 1 == entities_.size())
        positions_.emplace(entity, EntityCount());
    return entity;
}

ToEntityKx* ToStructureKx::CreateSubEntity(WideView name, ToEntityKx& supertype, int32_t id)
{
    ToEntityKx* entity = CreateEntity(name, id);
    if (entity) {
        supertype.AddSubtype(*entity);
        entity->AddSupertype(supertype);
    }
    return entity;
}

ToEntityKx* ToStructureKx::CreateDerivedEntity(WideView name, ToEntityKx& base, int32_t id)
{
    ToEntityKx* entity = CreateSubEntity(name, base, id);
    if (entity)
        entity->InheritAttributes(base, base.AttributeCount());
    return entity;
}

cErrCodeKx ToStructureKx::RemoveEntity(ToEntityKx* entity)
{
    // Not by the table of positions, which each removal would make anew.
    const auto found = std::ranges::find(entities_, entity, &std::unique_ptr<ToEntityKx>::get);
    // The search compares addresses only, so a null or foreign pointer ends here without being
    // dereferenced. `DeleteEntityByName` relies on this for unknown names.
    if (found == entities_.end())
        return cErrCodeKx::EntityNotFound;
    if (!entity->instances().empty())
        return cErrCodeKx::EntityHasInstances;
    const ptrdiff_t position = found - entities_.begin();
    // Needs the entity alive, as the name index is searched by its name.
    Detach(*entity);
    const ToEntityKx* const removed[] = {entity};
    UnlinkEverywhere(removed);
    entities_.erase(entities_.begin() + position);
    EntitiesRemoved();
    return cErrCodeKx::Ok;
}

int32_t ToStructureKx::RemoveEntities(std::span<ToEntityKx* const> entities)
{
    // The two sets find in one walk which of the listed pointers belong to this store, without
    // dereferencing a foreign one.
    const std::unordered_set<const ToEntityKx*> listed(entities.begin(), entities.end());
    std::unordered_set<const ToEntityKx*> present;
    for (const auto& entity : entities_) {
        if (listed.contains(entity.get()))
            present.insert(entity.get());
    }
    std::vector<const ToEntityKx*> removed;
    removed.reserve(present.size());
    for (ToEntityKx* entity : entities) {
        // Erasing also filters repeats. For the list A, B, A, X, where X is foreign, the first A
        // and B are erased and go on, while the second A and X yield 0. The entity is touched only
        // after that test has passed.
        if (present.erase(entity) == 0 || !entity->instances().empty())
            continue;
        Detach(*entity);
        removed.push_back(entity);
    }
    if (removed.empty())
        return 0;
    // Both `UnlinkAll` and the binary search below depend on this order.
    std::ranges::sort(removed);
    UnlinkEverywhere(removed);
    std::erase_if(entities_, [&](const auto& entity) { return std::ranges::binary_search(removed, entity.get()); });
    EntitiesRemoved();
    return static_cast<int32_t>(removed.size());
}

void ToStructureKx::Detach(ToEntityKx& entity)
{
    entity.DiscardPendingInstances();
    nameMaps_.ForgetEntity(entity);
    entityIndex_.Erase(entity.GetInternalName(), &entity);
}

void ToStructureKx::UnlinkEverywhere(std::span<const ToEntityKx* const> sorted)
{
    for (const auto& other : entities_)
        other->UnlinkAll(sorted);
}

void ToStructureKx::EntitiesRemoved()
{
    ForgetPositions();
    // Defined types outlive single entities, but go with the last one.
    if (entities_.empty())
        ClearDefinedTypes();
}

cErrCodeKx ToStructureKx::DeleteEntityByName(WideView name)
{
    return RemoveEntity(FindEntityByName(name));
}

// To be called once the entity has its new name, because the name is read from it here.
void ToStructureKx::ReindexEntity(ToEntityKx& entity)
{
    entityIndex_.Reindex(entity.GetInternalName(), &entity);
    nameMaps_.ClearNameMapCache();
}

// From the back, where an entity to move mostly is: one made a moment ago for a name used before its declaration.
// A reader that moves each such entity in turn then takes a time linear in their number.
void ToStructureKx::MoveEntityToEnd(const ToEntityKx& entity)
{
    const auto fromBack =
        std::ranges::find_if(entities_.rbegin(), entities_.rend(),
                             [&](const std::unique_ptr<ToEntityKx>& owned) { return owned.get() == &entity; });
    // Either the entity is not in this store or it is already last; the positions stay valid in
    // both cases.
    if (fromBack == entities_.rend() || fromBack == entities_.rbegin())
        return;
    // The base of a reverse iterator lies one past its element, hence the step back. The rotation
    // keeps the others in order: moving B in A, B, C, D gives A, C, D, B.
    const auto found = std::prev(fromBack.base());
    std::rotate(found, found + 1, entities_.end());
    ForgetPositions();
}

// A selection sort: its swaps decide the order of ties, which shows in written files. The set finds each minimum.
void ToStructureKx::SortEntities(EntityOrder order)
{
    if (order != EntityOrder::ByName && order != EntityOrder::ById)
        return;

    // Compares positions by the entities that stand there now. Equal keys fall back to the
    // position; otherwise the set would take them for duplicates and drop all but one.
    const auto comesFirst = [&](size_t a, size_t b) {
        const ToEntityKx& left = *entities_[a];
        const ToEntityKx& right = *entities_[b];
        const std::weak_ordering byKey = order == EntityOrder::ByName
                                             ? left.GetInternalName() <=> right.GetInternalName()
                                             : std::weak_order(left.GetId(), right.GetId());
        return std::is_eq(byKey) ? a < b : std::is_lt(byKey);
    };
    ForgetPositions();
    std::set<size_t, decltype(comesFirst)> unsorted(comesFirst);
    for (size_t position = 0; position < entities_.size(); ++position)
        unsorted.insert(position);

    // Ids 2a, 2b, 1 show the effect on ties: the first swap gives 1, 2b, 2a, and since 2b now
    // stands first, it stays so. A stable sort would give 1, 2a, 2b.
    for (size_t position = 0; position < entities_.size(); ++position) {
        const size_t smallest = unsorted.extract(unsorted.begin()).value();
        if (smallest == position)
            continue;
        // The set orders its positions by the current entities, so both positions must be out of
        // it during the swap. Afterwards `smallest` holds the displaced entity and goes back in,
        // while `position` is final.
        unsorted.erase(position);
        std::swap(entities_[position], entities_[smallest]);
        unsorted.insert(smallest);
    }
}

cErrCodeKx ToStructureKx::ConvertValues(void* destination, DataTypeCode destinationType, const void* source,
                                        DataTypeCode sourceType, int32_t count, IEnumKx* enumeration)
{
    return GetValueConverter().ConvertValues(destination, destinationType, source, sourceType, count, enumeration);
}

cErrCodeKx ToStructureKx::ConvertAttributeValues(void* destination, DataTypeCode destinationType, const void* source,
                                                 DataTypeCode sourceType, int32_t count, const ToEntityKx* entity,
                                                 int32_t attribute)
{
    // Without an entity or a matching attribute the conversion still runs, only with no
    // enumeration.
    const ToAttributeKx* found = entity ? entity->GetAttributeByIndex(attribute) : nullptr;
    return ConvertValues(destination, destinationType, source, sourceType, count,
                         found ? found->enumeration() : nullptr);
}

cErrCodeKx ConvertValuesOnce(void* destination, DataTypeCode destinationType, const void* source,
                             DataTypeCode sourceType, int32_t count, WideView format)
{
    ToValueConverterKx converter;
    converter.SetTypeFormat(format, destinationType);
    return converter.ConvertValues(destination, destinationType, source, sourceType, count);
}

} // namespace Kestrix
