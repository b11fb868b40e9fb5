#include "plugin/InstanceIds.h"

#include "model/Entity.h"

#include <algorithm>

namespace PLUGIN {

void InstanceIds::Taken::Add(const ToInstKx& record)
{
    const auto id = record.Value<int64_t>(kIdAttribute);
    if (!id)
        return;
    if (const auto [entry, isNew] = ids.try_emplace(*id, record.GetId()); !isNew && entry->second != record.GetId())
        others.emplace(*id, record.GetId());
    largest = std::max(largest, *id);
}

InstanceIds::Taken& InstanceIds::Gather(const ToEntityKx& entity)
{
    const auto [entry, isNew] = entities_.try_emplace(&entity);
    if (isNew)
        for (const auto& record : entity.instances())
            entry->second.Add(*record);
    return entry->second;
}

void InstanceIds::Assign(ToInstKx& record)
{
    const ToEntityKx& entity = record.GetEntity();
    if (!entity.HasAttribute(kIdAttribute))
        return;
    Taken& taken = Gather(entity);

    int64_t id = record.GetId();
    if (taken.ids.contains(id) && taken.largest < std::numeric_limits<int64_t>::max())
        id = taken.largest + 1;
    // Above the largest id that the attribute can hold, a gap below it has to do.
    if (taken.ids.contains(id) || Failed(record.SetLongLongValue(kIdAttribute, id))) {
        for (id = 1; taken.ids.contains(id);)
            ++id;
        record.SetLongLongValue(kIdAttribute, id);
    }
    taken.Add(record);
}

void InstanceIds::Note(const ToInstKx& record, int32_t index)
{
    if (index == 0 || index != record.FindAttribute(kIdAttribute))
        return;
    if (const auto entry = entities_.find(&record.GetEntity()); entry != entities_.end())
        entry->second.Add(record);
}

std::vector<ToInstKx*> InstanceIds::Find(const ToEntityKx& entity, int64_t id)
{
    Taken& taken = Gather(entity);
    const int32_t index = entity.FindAttributeIndex(kIdAttribute);
    std::vector<ToInstKx*> holders;
    const auto consider = [&](int32_t storeId) {
        ToInstKx* record = entity.FindInstanceById(storeId);
        if (record && record->ValueAt<int64_t>(index) == id)
            holders.push_back(record);
    };

    const auto first = taken.ids.find(id);
    if (first == taken.ids.end())
        return {};
    consider(first->second);
    const auto [begin, end] = taken.others.equal_range(id);
    std::for_each(begin, end, [&](const auto& entry) { consider(entry.second); });
    // Each holder once, though it may have been noted more than once; one that is gone or holds another id drops out.
    std::ranges::sort(holders);
    holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
    taken.others.erase(begin, end);
    for (const ToInstKx* record : holders)
        if (record->GetId() != first->second)
            taken.others.emplace(id, record->GetId());

    // As the filter compares: one value, read as a 64-bit integer.
    std::erase_if(holders, [&](const ToInstKx* record) {
        return record->GetValueCountAt(index) != 1 || *record->GetSelectionFlagAddress() != 0;
    });
    std::ranges::sort(holders, {}, [&](const ToInstKx* record) { return entity.IndexOfInstance(record); });
    return holders;
}

} // namespace PLUGIN
