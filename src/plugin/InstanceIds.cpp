#include "plugin/InstanceIds.h"

#include "model/Entity.h"

namespace PLUGIN {

void InstanceIds::Taken::Add(const ToInstKx& record)
{
    if (const auto id = record.Value<int64_t>(kIdAttribute)) {
        ids.insert(*id);
        largest = std::max(largest, *id);
    }
}

void InstanceIds::Assign(ToInstKx& record)
{
    const ToEntityKx& entity = record.GetEntity();
    if (!entity.HasAttribute(kIdAttribute))
        return;
    const auto [entry, isNew] = entities_.try_emplace(&entity);
    Taken& taken = entry->second;
    if (isNew)
        for (const auto& other : entity.instances())
            taken.Add(*other);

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

void InstanceIds::Note(const ToInstKx& record)
{
    if (const auto entry = entities_.find(&record.GetEntity()); entry != entities_.end())
        entry->second.Add(record);
}

} // namespace PLUGIN
