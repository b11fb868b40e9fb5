/*
 * Translates names through two maps per scope, one keyed by alias and one by name, filled from the
 * `name_map` instances of the store. Look-ups on entities first read the instances added since the
 * last one, with `instancesRead_` as the mark; the attribute maps of an entity are built on their
 * first use. The maps hold pointers into `pool_`, so clearing them leaves the texts alive.
 * `nameMapEntity_` and `mappedEntities_` are reset together, so an entry in the latter implies
 * that the former is set.
 */
#include "model/NameMapCache.h"

#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Structure.h"

#include <algorithm>

namespace Kestrix {
namespace {

/// The attribute maps that a name map refers to.
std::vector<ToInstKx*> AttributeMapsOf(const ToInstKx& nameMap)
{
    std::vector<ToInstKx*> maps;
    const int32_t list = nameMap.FindAttribute(names::kAttributeMapping);
    const int32_t count = nameMap.GetValueCountAt(list);
    // Values count from 1, hence `i + 1`. Empty places are skipped, so the result can be shorter
    // than `count`.
    for (int32_t i = 0; i < count; ++i) {
        if (ToInstKx* map = nameMap.ValueAt<ToInstKx*>(list, i + 1).value_or(nullptr))
            maps.push_back(map);
    }
    return maps;
}

} // namespace

const StringBase& DefaultAlias(const ToEntityKx& entity)
{
    return entity.GetInternalName();
}

const StringBase* ToNameMapCacheKx::NameMap::Find(WideView text, NameDirection direction) const
{
    // Returned for a direction that is neither of the two. It is not null, so the look-ups hand it
    // out instead of falling back to the caller's name.
    static const StringBase kNoName;
    if (direction != NameDirection::AliasToName && direction != NameDirection::NameToAlias)
        return &kNoName;
    // Each map is named after what it yields: `names` is keyed by alias, `aliases` by name.
    const auto& map = direction == NameDirection::AliasToName ? names : aliases;
    if (map.empty())
        return nullptr;
    const auto found = map.find(text);
    return found == map.end() ? nullptr : found->second;
}

void ToNameMapCacheKx::ClearNameMapCache()
{
    // `pool_` is left out on purpose: references handed out earlier point into it. The count must
    // fall to 0 along with the maps, or the next reading would skip the instances they came from.
    nameMapEntity_ = nullptr;
    instancesRead_ = 0;
    entityNames_ = {};
    mappedEntities_.clear();
}

ToEntityKx* ToNameMapCacheKx::GetNameMapEntity()
{
    // A failed search is not remembered, so an entity that appears later is still found.
    if (!nameMapEntity_)
        nameMapEntity_ = store_.FindEntityByName(names::kNameMap);
    return nameMapEntity_;
}

/// False when the store has no name maps at all.
bool ToNameMapCacheKx::ReadNewInstances()
{
    if (!GetNameMapEntity())
        return false;
    // Continues where the last reading stopped: with 5 read and 7 present, only positions 5 and 6
    // are read. With fewer present than read, nothing happens.
    for (const auto instances = nameMapEntity_->instances(); instancesRead_ < instances.size(); ++instancesRead_) {
        const ToInstKx& instance = *instances[instancesRead_];
        // The two records settle duplicates differently: the alias of the last instance wins here,
        // while `try_emplace` below keeps the id of the first. An instance without an alias is
        // still recorded below.
        ReadPair(entityNames_, instance, names::kEntityName);
        if (auto name = instance.Value<StringBase>(names::kEntityName))
            mappedEntities_.try_emplace(std::move(*name), MappedEntity{instance.GetId(), std::nullopt});
    }
    return true;
}

void ToNameMapCacheKx::ReadPair(NameMap& map, const ToInstKx& instance, WideView nameAttribute)
{
    const auto name = instance.Value<StringBase>(nameAttribute);
    const auto alias = instance.Value<StringBase>(names::kAliasNames);
    if (!name || !alias)
        return;
    // Later pairs replace earlier ones by key. After Part/A and then Part/B, Part translates to B,
    // while A and B both translate to Part. Elements of an `unordered_set` keep their address when
    // it grows, so the stored pointers hold.
    map.aliases.insert_or_assign(*name, &*pool_.insert(*alias).first);
    map.names.insert_or_assign(*alias, &*pool_.insert(*name).first);
}

ToNameMapCacheKx::MappedEntity* ToNameMapCacheKx::FindMappedEntity(const ToEntityKx& entity)
{
    // The result can be ignored: without the entity `mappedEntities_` is empty and the search
    // below finds nothing.
    ReadNewInstances();
    const auto found = mappedEntities_.find(DefaultAlias(entity));
    return found == mappedEntities_.end() ? nullptr : &found->second;
}

const ToNameMapCacheKx::NameMap& ToNameMapCacheKx::GetAttributeNameMap(const ToEntityKx& entity)
{
    static const NameMap kNoAliases;
    MappedEntity* mapped = FindMappedEntity(entity);
    if (!mapped)
        return kNoAliases;
    // Built once and then kept until the cache is cleared, even when the instance is gone and the
    // map stays empty.
    if (!mapped->attributes) {
        NameMap map;
        if (const ToInstKx* instance = nameMapEntity_->FindInstanceById(mapped->instanceId)) {
            for (const ToInstKx* attributeMap : AttributeMapsOf(*instance))
                ReadPair(map, *attributeMap, names::kAttributeName);
        }
        mapped->attributes = std::move(map);
    }
    return *mapped->attributes;
}

const StringBase& ToNameMapCacheKx::LookupEntityName(const StringBase& name, NameDirection direction)
{
    const StringBase* found = ReadNewInstances() ? entityNames_.Find(name, direction) : nullptr;
    return found ? *found : name;
}

const StringBase& ToNameMapCacheKx::LookupAttributeName(const ToEntityKx& entity, const StringBase& name,
                                                        NameDirection direction)
{
    // The attributes of an entity of the `NameMap` category are never translated.
    if (entity.category() == EntityCategory::NameMap || !GetNameMapEntity())
        return name;
    const StringBase* found = GetAttributeNameMap(entity).Find(name, direction);
    return found ? *found : name;
}

StringBase ToNameMapCacheKx::LookupEntityNameCopy(WideView name, NameDirection direction)
{
    // The view becomes a temporary `StringBase`, and the answer may be that very object. Returning
    // by value copies it before the temporary ends.
    return LookupEntityName(name, direction);
}

StringBase ToNameMapCacheKx::LookupAttributeNameCopy(const ToEntityKx& entity, WideView name, NameDirection direction)
{
    return LookupAttributeName(entity, name, direction);
}

bool ToNameMapCacheKx::HasAttributeAlias(const ToEntityKx& entity, WideView name)
{
    // `aliases` is keyed by the internal name, so `name` is an attribute's internal name here, not
    // an alias.
    return GetAttributeNameMap(entity).aliases.contains(name);
}

ToInstKx* ToNameMapCacheKx::FindNameMapInstance(const ToEntityKx& entity)
{
    const MappedEntity* mapped = FindMappedEntity(entity);
    // The remembered id may belong to a deleted instance. Reading everything anew lets a later
    // instance of the same name take its place. Clearing destroys what `mapped` points to, so it
    // has to be fetched again.
    if (mapped && !nameMapEntity_->FindInstanceById(mapped->instanceId)) {
        ClearNameMapCache();
        mapped = FindMappedEntity(entity);
    }
    return mapped ? nameMapEntity_->FindInstanceById(mapped->instanceId) : nullptr;
}

ToInstKx* ToNameMapCacheKx::FindOrCreateNameMapInstance(const ToEntityKx& entity)
{
    ToInstKx* found = FindNameMapInstance(entity);
    return found ? found : CreateNameMapInstanceDefault(entity);
}

ToInstKx* ToNameMapCacheKx::CreateNameMapInstance(const ToEntityKx& entity, WideView alias)
{
    // After deletions the new instance would land among those that count as read.
    if (nameMapEntity_ && nameMapEntity_->instances().size() < instancesRead_)
        ClearNameMapCache();

    ToInstKx* instance = GetNameMapEntity() ? nameMapEntity_->CreateInstance() : nullptr;
    if (!instance)
        return nullptr;
    // The maps are not updated here; the next look-up reads the instance as a new one.
    instance->SetStringValue(names::kEntityName, DefaultAlias(entity));
    instance->SetStringValue(names::kAliasNames, alias);
    instance->SetStringValue(names::kBaseElementName, DefaultAlias(entity));
    instance->ClearModified();
    return instance;
}

ToInstKx* ToNameMapCacheKx::CreateNameMapInstanceDefault(const ToEntityKx& entity)
{
    // The entity becomes its own alias, so this pair translates to the internal name in both
    // directions.
    return CreateNameMapInstance(entity, DefaultAlias(entity));
}

cErrCodeKx ToNameMapCacheKx::AddEntityAlias(const ToEntityKx& entity, WideView alias)
{
    // Adds a further instance even when the entity has one. Attribute pairs stay with the first,
    // which `FindNameMapInstance` answers.
    return CreateNameMapInstance(entity, alias) ? cErrCodeKx::Ok : cErrCodeKx::InvalidInstance;
}

cErrCodeKx ToNameMapCacheKx::CreateAttributeMapInstance(const ToEntityKx& entity, WideView alias,
                                                        WideView attributeName)
{
    // Comes first, so a name map made here remains even if a later step fails.
    ToInstKx* nameMap = FindOrCreateNameMapInstance(entity);
    if (!nameMap)
        return cErrCodeKx::InvalidInstance;
    ToEntityKx* attributeMaps = store_.FindEntityByName(names::kAttributeMap);
    if (!attributeMaps)
        return cErrCodeKx::EntityNotFound;

    cErrCodeKx code = cErrCodeKx::Ok;
    ToInstKx* pair = attributeMaps->CreateInstance(&code);
    if (!pair)
        return code;
    pair->SetStringValue(names::kAttributeName, attributeName);
    pair->SetStringValue(names::kAliasNames, alias);
    pair->ClearModified();

    // Positions count from 1, so with 2 values present the new one goes to position 3.
    const int32_t next = nameMap->GetValueCount(names::kAttributeMapping) + 1;
    code = nameMap->SetReferenceValue(names::kAttributeMapping, pair, next);
    nameMap->ClearModified();
    // An attribute map that is already built would not notice the new pair, so it is added by
    // hand. One not yet built will read it from the instance.
    if (MappedEntity* mapped = FindMappedEntity(entity); !Failed(code) && mapped && mapped->attributes)
        ReadPair(*mapped->attributes, *pair, names::kAttributeName);
    return code;
}

void ToNameMapCacheKx::ForgetEntity(const ToEntityKx& entity)
{
    // An entity can have several instances. Clearing the cache after each deletion makes the next
    // pass find the following one.
    while (ToInstKx* nameMap = FindNameMapInstance(entity)) {
        std::vector<ToInstKx*> records = AttributeMapsOf(*nameMap);
        records.push_back(nameMap);
        // Sorting puts equal pointers side by side for `unique`, so an attribute map that is
        // listed twice is passed on once.
        std::ranges::sort(records, {}, [](ToInstKx* record) { return std::pair(record->GetId(), record); });
        records.erase(std::unique(records.begin(), records.end()), records.end());
        const cErrCodeKx code = store_.DeleteRecords(records);
        ClearNameMapCache();
        // The same instance would be found again after a failure, and the loop would not end.
        if (Failed(code))
            break;
    }
    // The cached pointer would dangle once this entity is gone.
    if (&entity == nameMapEntity_)
        ClearNameMapCache();
}

} // namespace Kestrix
