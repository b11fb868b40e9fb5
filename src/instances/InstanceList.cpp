#include "instances/InstanceList.h"

#include "instances/Instance.h"
#include "instances/InstanceFilter.h"
#include "instances/OutOfMemory.h"
#include "model/Structure.h"
#include "plugin/hosttypes/ValueSequence.h"

#include <algorithm>

namespace Kestrix {
namespace {

void WriteDefaults(ToInstKx& record)
{
    for (int32_t index = 1; index <= record.GetAttributeCount(); ++index) {
        const ValueSequence* value = record.GetAttribute(index)->defaultValue();
        if (value && value->GetCount() > 0)
            record.SetValuesAt(index, 1, value->GetCount(), value->GetData(), value->GetType());
    }
}

} // namespace

InstanceList::InstanceList() = default;
InstanceList::~InstanceList() = default;

ToEntityKx& InstanceList::entity()
{
    return static_cast<ToEntityKx&>(*this);
}

const ToEntityKx& InstanceList::entity() const
{
    return static_cast<const ToEntityKx&>(*this);
}

ToInstKx* InstanceList::CreateInstance(cErrCodeKx* error)
{
    ToInstKx* record = nullptr;
    const cErrCodeKx code = OrOutOfMemory([&] {
        if (entity().IsAbstract())
            return cErrCodeKx::InvalidInstance;
        record = FindInstanceById(RegisterInstance(std::make_unique<ToInstKx>(entity())));
        WriteDefaults(*record);
        record->MarkModified();
        return cErrCodeKx::Ok;
    });
    if (error)
        *error = code;
    return record;
}

int32_t InstanceList::TakeNextId()
{
    byId_.push_back(nullptr);
    return static_cast<int32_t>(byId_.size() - 1);
}

void InstanceList::ReserveInstances(int32_t count)
{
    if (count > 0) {
        records_.reserve(records_.size() + count);
        byId_.reserve(byId_.size() + count);
    }
}

int32_t InstanceList::RegisterInstance(std::unique_ptr<ToInstKx> record)
{
    Append(std::move(record));
    return records_.back()->GetId();
}

void InstanceList::Append(std::unique_ptr<ToInstKx> record)
{
    ToInstKx& added = *records_.emplace_back(std::move(record));
    added.index_ = static_cast<int32_t>(records_.size());
    byId_[added.GetId()] = &added;
    flaggedCount_ += static_cast<int32_t>(added.selected_);
}

std::unique_ptr<ToInstKx> InstanceList::Detach(ToInstKx& record)
{
    records_.back()->index_ = record.index_;
    records_[record.index_ - 1].swap(records_.back());
    std::unique_ptr<ToInstKx> detached = std::move(records_.back());
    records_.pop_back();
    record.index_ = 0;
    byId_[record.GetId()] = nullptr;
    flaggedCount_ -= static_cast<int32_t>(record.selected_);
    changed_ = true;
    return detached;
}

std::vector<ToInstKx*> InstanceList::GetInstances() const
{
    std::vector<ToInstKx*> all(records_.size());
    std::ranges::transform(records_, all.begin(), &std::unique_ptr<ToInstKx>::get);
    return all;
}

ToInstKx* InstanceList::GetInstance(int32_t index) const
{
    return index >= 1 && index <= std::ssize(records_) ? records_[index - 1].get() : nullptr;
}

int32_t InstanceList::IndexOfInstance(const ToInstKx* record) const
{
    return record && record->IsOfEntity(&entity()) ? record->index_ : 0;
}

ToInstKx* InstanceList::FindInstanceById(int32_t id) const
{
    return id >= 0 && id < std::ssize(byId_) ? byId_[id] : nullptr;
}

ToInstKx* InstanceList::FindLivingRecord(int32_t id) const
{
    if (ToInstKx* record = FindInstanceById(id))
        return record;
    const auto pending = std::ranges::find(pending_, id, &ToInstKx::GetId);
    return pending != pending_.end() ? pending->get() : nullptr;
}

void InstanceList::AttributesChanged()
{
    AttributePlaces places(entity());
    for (const Records* list : {&records_, &pending_})
        for (const auto& record : *list)
            record->values_.FollowAttributes(places);
}

bool InstanceList::IsModified() const
{
    return !pending_.empty() || changed_ || std::ranges::any_of(records_, &ToInstKx::IsModified);
}

void InstanceList::SetModified()
{
    SetInstancesChanged();
    std::ranges::for_each(records_, &ToInstKx::SetModified);
}

void InstanceList::ClearModified()
{
    std::ranges::for_each(records_, &ToInstKx::ClearModified);
    ClearInstancesChanged();
}

cErrCodeKx InstanceList::MakePending(ToInstKx* record)
{
    if (IndexOfInstance(record) == 0)
        return cErrCodeKx::InvalidInstance;
    pending_.emplace_back();
    pending_.back() = Detach(*record);
    return cErrCodeKx::Ok;
}

bool InstanceList::IsPending(const ToInstKx* record) const
{
    return std::ranges::find(pending_, record, &std::unique_ptr<ToInstKx>::get) != pending_.end();
}

std::unique_ptr<ToInstKx> InstanceList::DetachPending(const ToInstKx& record)
{
    std::ranges::find(pending_, &record, &std::unique_ptr<ToInstKx>::get)->swap(pending_.back());
    std::unique_ptr<ToInstKx> detached = std::move(pending_.back());
    pending_.pop_back();
    return detached;
}

cErrCodeKx InstanceList::CommitPendingInstance(ToInstKx* record)
{
    if (!IsPending(record))
        return cErrCodeKx::InvalidInstance;
    entity().GetStructure().NotifyInstanceEvent(*record, InstanceEvent::Committed);
    // Room first: the record must not get lost between the two lists.
    if (records_.size() == records_.capacity())
        records_.reserve(2 * records_.size() + 1);
    Append(DetachPending(*record));
    changed_ = true;
    return cErrCodeKx::Ok;
}

cErrCodeKx InstanceList::DiscardPendingInstance(ToInstKx* record, bool force)
{
    if (!IsPending(record))
        return cErrCodeKx::InvalidInstance;
    if (record->selected_ && !force)
        return cErrCodeKx::InstanceFlagged;
    entity().GetStructure().NotifyInstanceEvent(*record, InstanceEvent::Discarded);
    entity().GetStructure().RemoveReferencesTo(std::span(&record, 1));
    DetachPending(*record);
    return cErrCodeKx::Ok;
}

cErrCodeKx InstanceList::DiscardPendingInstances()
{
    std::vector<ToInstKx*> discarded;
    for (const auto& record : pending_) {
        entity().GetStructure().NotifyInstanceEvent(*record, InstanceEvent::Discarded);
        discarded.push_back(record.get());
    }
    std::ranges::sort(discarded);
    entity().GetStructure().RemoveReferencesTo(discarded);
    pending_.clear();
    return cErrCodeKx::Ok;
}

} // namespace Kestrix
