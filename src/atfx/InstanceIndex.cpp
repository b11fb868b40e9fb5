/*
 * Keeps a list of ids and instances per entity and searches it by bisection. The first look-up
 * sorts all lists; an entity with subtypes gets a merged list when a search in its own list fails,
 * and keeps it for later searches.
 */
#include "atfx/InstanceIndex.h"

#include "instances/Instance.h"
#include "model/Entity.h"

#include <algorithm>

namespace ATFX {

void InstanceIndex::add(ToInstKx& instance, int64_t id)
{
    own_[&instance.GetEntity()].push_back({id, &instance});
}

ToInstKx* InstanceIndex::find(const ToEntityKx& entity, int64_t id)
{
    if (!sorted_)
        sortOwnEntries();
    // Most references name an instance of the element itself, and need not gather those of every element below it.
    if (const auto own = own_.find(&entity); own != own_.end())
        if (ToInstKx* found = lookUp(own->second, id))
            return found;
    return lookUp(reachableFrom(entity), id);
}

ToInstKx* InstanceIndex::lookUp(const Entries& entries, int64_t id)
{
    const auto entry = std::ranges::lower_bound(entries, id, {}, &Entry::id);
    return entry != entries.end() && entry->id == id ? entry->instance : nullptr;
}

const InstanceIndex::Entries& InstanceIndex::reachableFrom(const ToEntityKx& entity)
{
    // Points at a list inside `own_` or `merged_`, which stays valid because an `unordered_map`
    // does not move its elements when it grows.
    const auto [slot, isNew] = reachable_.try_emplace(&entity, nullptr);
    if (isNew)
        slot->second = &gather(entity);
    return *slot->second;
}

const InstanceIndex::Entries& InstanceIndex::gather(const ToEntityKx& entity)
{
    std::vector<ToEntityKx*> below = entity.Descendants();
    if (below.empty())
        return own_[&entity];

    Entries& entries = merged_[&entity];
    const auto isDirect = [&](const ToEntityKx* each) { return each->GetLastSupertype() == &entity; };
    // Puts direct subtypes before deeper ones. The stable sort below keeps that order among equal
    // ids, so the nearest entity wins.
    std::stable_partition(below.begin(), below.end(), isDirect);
    const auto append = [&](const ToEntityKx* each) {
        if (const auto own = own_.find(each); own != own_.end())
            entries.insert(entries.end(), own->second.begin(), own->second.end());
    };
    append(&entity);
    std::ranges::for_each(below, append);
    std::ranges::stable_sort(entries, {}, &Entry::id);
    return entries;
}

void InstanceIndex::sortOwnEntries()
{
    for (auto& [entity, entries] : own_) {
        entries.shrink_to_fit();
        // Makes the later of two equal ids win: A and B added in turn with id 7 become B, A, the
        // stable sort keeps that, and `lower_bound` stops at B.
        std::ranges::reverse(entries);
        std::ranges::stable_sort(entries, {}, &Entry::id);
    }
    // Never reset, so an entry added after this would stay out of order and the bisection could
    // miss it.
    sorted_ = true;
}

} // namespace ATFX
