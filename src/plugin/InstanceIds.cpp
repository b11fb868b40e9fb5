#include "plugin/InstanceIds.h"

#include "model/Entity.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace PLUGIN {

void InstanceIds::Held::Update(const ToInstKx& record)
{
    const int32_t storeId = record.GetId();
    const std::optional<int64_t> id = record.Value<int64_t>(kIdAttribute);
    const auto place = places_.find(storeId);
    if (place == places_.end()) {
        if (id)
            places_.emplace(storeId, Join(storeId, *id));
    } else if (!id) {
        Leave(place->second);
        places_.erase(place);
    } else if (*id != place->second.id) {
        Move(place->second, *id);
    }
}

void InstanceIds::Held::Remove(int32_t storeId) noexcept
{
    if (const auto place = places_.find(storeId); place != places_.end()) {
        Leave(place->second);
        places_.erase(place);
    }
}

InstanceIds::Held::Place InstanceIds::Held::Join(int32_t storeId, int64_t id)
{
    const auto [entry, isNew] = holders_.try_emplace(id);
    entry->second.push_back(storeId);
    if (isNew)
        Taken(id);
    return {id, entry->second.size() - 1};
}

void InstanceIds::Held::Leave(const Place& place) noexcept
{
    const auto entry = holders_.find(place.id);
    std::vector<int32_t>& holders = entry->second;
    // The last holder takes the place of the one that goes.
    const int32_t last = holders.back();
    holders[place.slot] = last;
    places_.find(last)->second.slot = place.slot;
    holders.pop_back();
    if (holders.empty()) {
        holders_.erase(entry);
        Freed(place.id);
    }
}

void InstanceIds::Held::Move(Place& place, int64_t id)
{
    const auto entry = holders_.find(place.id);
    if (entry->second.size() == 1 && !holders_.contains(id)) {
        // The only holder of an id takes one that none holds: its entry goes along, with no new allocation.
        auto holders = holders_.extract(entry);
        holders.key() = id;
        holders_.insert(std::move(holders));
        Freed(std::exchange(place.id, id));
        Taken(id);
    } else {
        const int32_t storeId = entry->second[place.slot];
        Leave(place);
        place = Join(storeId, id);
    }
}

void InstanceIds::Held::Taken(int64_t id)
{
    // Ids that none holds any more stay in the heap until it is twice as large as needed.
    if (largest_.size() > 2 * holders_.size() + 16) {
        largest_.clear();
        for (const auto& entry : holders_)
            largest_.push_back(entry.first);
        std::ranges::make_heap(largest_);
    } else {
        largest_.push_back(id);
        std::ranges::push_heap(largest_);
    }
}

int64_t InstanceIds::Held::Largest()
{
    while (!holders_.contains(largest_.front())) {
        std::ranges::pop_heap(largest_);
        largest_.pop_back();
    }
    return largest_.front();
}

void InstanceIds::Held::Freed(int64_t id) noexcept
{
    if (id < 1 || id >= heldBelow_)
        return;
    try {
        // Gaps that were taken again stay until there are twice as many as ids held.
        if (gaps_.size() > 2 * holders_.size() + 16) {
            std::erase_if(gaps_, [&](int64_t gap) { return holders_.contains(gap); });
            std::ranges::sort(gaps_);
            gaps_.erase(std::unique(gaps_.begin(), gaps_.end()), gaps_.end());
        }
        gaps_.push_back(id);
        std::ranges::push_heap(gaps_, std::greater{});
    } catch (const std::bad_alloc&) {
        // Then the search goes over the held ids above it once more.
        heldBelow_ = id;
        std::erase_if(gaps_, [&](int64_t gap) { return gap >= id; });
        std::ranges::make_heap(gaps_, std::greater{});
    }
}

int64_t InstanceIds::Held::SmallestFree()
{
    while (!gaps_.empty() && holders_.contains(gaps_.front())) {
        std::ranges::pop_heap(gaps_, std::greater{});
        gaps_.pop_back();
    }
    if (!gaps_.empty())
        return gaps_.front();
    // Each id is passed once, as the mark never moves down but for want of memory.
    while (holders_.contains(heldBelow_))
        ++heldBelow_;
    return heldBelow_;
}

std::span<const int32_t> InstanceIds::Held::Holders(int64_t id) const
{
    const auto entry = holders_.find(id);
    return entry != holders_.end() ? std::span<const int32_t>(entry->second) : std::span<const int32_t>();
}

InstanceIds::Held& InstanceIds::Gather(const ToEntityKx& entity)
{
    const auto [entry, isNew] = entities_.try_emplace(&entity);
    if (isNew) {
        try {
            for (const auto& record : entity.instances())
                entry->second.Update(*record);
        } catch (...) {
            entities_.erase(entry);
            throw;
        }
    }
    return entry->second;
}

void InstanceIds::Assign(ToInstKx& record)
{
    const ToEntityKx& entity = record.GetEntity();
    if (!entity.HasAttribute(kIdAttribute))
        return;
    Held& held = Gather(entity);
    try {
        // Only the other instances count, whatever a default gave this one.
        held.Remove(record.GetId());
        int64_t id = record.GetId();
        if (held.IsTaken(id) && held.Largest() < std::numeric_limits<int64_t>::max())
            id = held.Largest() + 1;
        // A real attribute may round the id to one that is taken, so it counts as it is stored.
        const auto takes = [&](int64_t free) {
            return !held.IsTaken(free) && !Failed(record.SetLongLongValue(kIdAttribute, free)) &&
                   record.Value<int64_t>(kIdAttribute) == free;
        };
        // Above the largest id that the attribute can hold, a gap below it has to do.
        if (!takes(id))
            record.SetLongLongValue(kIdAttribute, held.SmallestFree());
        held.Update(record);
    } catch (...) {
        entities_.erase(&entity);
        throw;
    }
}

void InstanceIds::Note(const ToInstKx& record, int32_t index) noexcept
{
    const auto entry = entities_.find(&record.GetEntity());
    if (entry == entities_.end())
        return;
    try {
        if (index != 0 && index == record.FindAttribute(kIdAttribute))
            entry->second.Update(record);
    } catch (...) {
        entities_.erase(entry);
    }
}

void InstanceIds::Drop(const ToEntityKx& entity, int32_t storeId) noexcept
{
    if (const auto entry = entities_.find(&entity); entry != entities_.end() && !entity.FindInstanceById(storeId))
        entry->second.Remove(storeId);
}

std::vector<ToInstKx*> InstanceIds::Find(const ToEntityKx& entity, int64_t id)
{
    const Held& held = Gather(entity);
    const int32_t index = entity.FindAttributeIndex(kIdAttribute);
    std::vector<ToInstKx*> holders;
    for (const int32_t storeId : held.Holders(id)) {
        ToInstKx* record = entity.FindInstanceById(storeId);
        // As the filter compares: one value, read as a 64-bit integer.
        if (record && record->GetValueCountAt(index) == 1 && *record->GetSelectionFlagAddress() == 0)
            holders.push_back(record);
    }
    std::ranges::sort(holders, {}, [&](const ToInstKx* record) { return entity.IndexOfInstance(record); });
    return holders;
}

} // namespace PLUGIN
