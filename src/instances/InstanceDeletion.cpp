// Deleting records, and the references to them.

#include "instances/Instance.h"
#include "model/Structure.h"

#include <algorithm>
#include <unordered_set>

namespace Kestrix {
namespace {

cErrCodeKx CloseGaps(ToInstKx& record, int32_t index)
{
    std::vector<ToInstKx*> references(record.GetValueCountAt(index));
    const auto count = static_cast<int32_t>(references.size());
    if (count > 0)
        record.GetValuesAt(index, 1, count, references.data(), DataTypeCode::Reference);
    const int32_t kept = count - static_cast<int32_t>(std::erase(references, nullptr));
    ToChaHandleKx& handle = *record.GetChannelAt(index);
    if (kept > 0 && kept < count)
        handle.SetValues(1, kept, references.data(), DataTypeCode::Reference);
    return kept < handle.GetSize() ? handle.DeleteValues(kept + 1, handle.GetSize() - kept) : cErrCodeKx::Ok;
}

} // namespace

cErrCodeKx InstanceList::DeleteInstance(ToInstKx* record)
{
    return IndexOfInstance(record) != 0 ? entity().GetStructure().DeleteRecords(std::span(&record, 1))
                                        : cErrCodeKx::InvalidInstance;
}

cErrCodeKx InstanceList::DeleteInstanceAndReferences(ToInstKx* record)
{
    return DeleteInstance(record);
}

cErrCodeKx InstanceList::DeleteInstanceAt(int32_t index)
{
    ToInstKx* record = GetInstance(index);
    return record ? DeleteInstance(record) : cErrCodeKx::OutOfRange;
}

cErrCodeKx InstanceList::DeleteInstanceById(int32_t id)
{
    return DeleteInstance(FindInstanceById(id));
}

cErrCodeKx InstanceList::DeleteFlaggedInstance(ToInstKx* record)
{
    return record && !record->selected_ ? cErrCodeKx::InstanceNotFound : DeleteInstance(record);
}

cErrCodeKx InstanceList::DeleteInstances(SelectionMode mode)
{
    if (mode != SelectionMode::Unflagged && mode != SelectionMode::Flagged && mode != SelectionMode::All)
        return cErrCodeKx::BadSelectionMode;
    std::vector<ToInstKx*> doomed = GetInstances();
    if (mode != SelectionMode::All)
        std::erase_if(doomed,
                      [&](ToInstKx* record) { return !!record->selected_ != (mode == SelectionMode::Flagged); });
    std::ranges::reverse(doomed);
    return entity().GetStructure().DeleteRecords(doomed);
}

void InstanceList::FreeInstanceRecords() noexcept
{
    records_.clear();
    pending_.clear();
    std::ranges::fill(byId_, nullptr);
    flaggedCount_ = 0;
}

cErrCodeKx InstanceList::RemoveReferencesTo(std::span<ToInstKx* const> sorted)
{
    for (int32_t index = 1; index <= entity().AttributeCount(); ++index)
        if (entity().GetAttributeByIndex(index)->IsReference())
            RemoveReferencesAt(index, sorted);
    return cErrCodeKx::Ok;
}

void InstanceList::RemoveReferencesAt(int32_t attribute, std::span<ToInstKx* const> sorted)
{
    for (const Records* list : {&records_, &pending_})
        for (const auto& record : *list)
            if (ToChaHandleKx* handle = record->values_.FindChannel(attribute))
                handle->RemoveReferencesTo(sorted);
}

cErrCodeKx ToStructureKx::RemoveReferencesTo(std::span<ToInstKx* const> sorted)
{
    std::unordered_set<const ToEntityKx*> targets;
    std::unordered_set<const ToAttributeKx*> referrers;
    for (const ToInstKx* record : sorted)
        if (record->referenced_ && targets.insert(&record->GetEntity()).second)
            referrers.insert(record->GetEntity().referrers_.begin(), record->GetEntity().referrers_.end());
    if (referrers.empty())
        return cErrCodeKx::Ok;

    for (const auto& entity : entities()) {
        if (entity->records_.empty() && entity->pending_.empty())
            continue;
        for (int32_t index = 1; index <= entity->AttributeCount(); ++index)
            if (referrers.contains(entity->GetAttributeByIndex(index)))
                entity->RemoveReferencesAt(index, sorted);
    }
    return cErrCodeKx::Ok;
}

cErrCodeKx ToStructureKx::DeleteRecords(std::span<ToInstKx* const> records)
{
    const auto isListed = [this](const ToInstKx* record) {
        return record && record->index_ != 0 && &record->GetModel() == this;
    };
    std::vector<ToInstKx*> sorted(records.begin(), records.end());
    std::ranges::sort(sorted);
    if (!std::ranges::all_of(sorted, isListed) || std::ranges::adjacent_find(sorted) != sorted.end())
        return cErrCodeKx::InvalidInstance;

    for (ToInstKx* record : records)
        NotifyInstanceEvent(*record, InstanceEvent::Deleting);
    RemoveReferencesTo(sorted);
    for (ToInstKx* record : records)
        record->GetEntity().Detach(*record);
    return cErrCodeKx::Ok;
}

cErrCodeKx ToStructureKx::DeleteAllInstances()
{
    std::vector<ToInstKx*> all;
    for (const auto& entity : entities()) {
        const std::vector<ToInstKx*> own = entity->GetInstances();
        all.insert(all.end(), own.rbegin(), own.rend());
    }
    return DeleteRecords(all);
}

cErrCodeKx ToStructureKx::RemoveNullReferences()
{
    cErrCodeKx last = entities().empty() ? cErrCodeKx::EntityNotFound : cErrCodeKx::Ok;
    for (const auto& entity : entities())
        for (int32_t index = 1; index <= entity->AttributeCount(); ++index)
            if (entity->GetAttributeByIndex(index)->IsReference())
                for (const auto& record : entity->instances())
                    last = record->HasChannelAt(index) ? CloseGaps(*record, index) : last;
    return last;
}

} // namespace Kestrix
