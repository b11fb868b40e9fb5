// Deleting records, and the references to them.

#include "instances/Instance.h"
#include "instances/OutOfMemory.h"
#include "model/Structure.h"

#include <algorithm>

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
    for (const Records* list : {&records_, &pending_})
        for (const auto& record : *list)
            record->values_.RemoveReferencesTo(sorted);
    return cErrCodeKx::Ok;
}

cErrCodeKx ToStructureKx::RemoveReferencesTo(std::span<ToInstKx* const> sorted)
{
    std::vector<Referrer> referrers;
    for (const ToInstKx* record : sorted)
        record->referrers_.AppendTo(referrers);
    if (referrers.empty())
        return cErrCodeKx::Ok;
    SortAndDropRepeats(referrers);

    // Starting from the entities passes over those that have been removed since.
    for (const auto& entity : entities()) {
        auto referrer = std::ranges::lower_bound(referrers, entity.get(), {}, &Referrer::entity);
        for (; referrer != referrers.end() && referrer->entity == entity.get(); ++referrer)
            if (ToInstKx* record = entity->FindLivingRecord(referrer->id))
                record->values_.RemoveReferencesTo(sorted);
    }
    return cErrCodeKx::Ok;
}

cErrCodeKx ToStructureKx::DeleteRecords(std::span<ToInstKx* const> records)
{
    const auto isListed = [this](const ToInstKx* record) {
        return record && record->index_ != 0 && &record->GetModel() == this;
    };
    return OrOutOfMemory([&] {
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
    });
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
