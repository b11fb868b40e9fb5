#pragma once

#include "plugin/hosttypes/ErrCode.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Kestrix {

class InstanceFilter;
class ToEntityKx;
class ToInstKx;

/// Which instances count, by their selection flag. While the store filters, they must also match the entity's filter.
enum class SelectionMode : uint32_t { Unflagged = 0, Flagged = 1, None = 2, All = 3, Visible = 4 };

enum class InstanceEvent : uint32_t { Committed = 1, Discarded = 2, Deleting = 3 };
using InstanceCallback = void (*)(ToInstKx* record, InstanceEvent event, void* context);

/// The instances of a `ToEntityKx`, whose base class this is. Indexes count from 1.
///
/// Ids start at 2 and are never reused. Deleting a record moves the last one into its place, and takes every
/// reference to it out of the store: no reference outlives its record.
class InstanceList {
public:
    /// A record with the attributes' defaults; null for an abstract entity or without memory. `error` may be null.
    ToInstKx* CreateInstance(cErrCodeKx* error = nullptr);
    /// Appends the record and answers its id.
    int32_t RegisterInstance(std::unique_ptr<ToInstKx> record);
    /// Makes room for that many more records, for a reader that knows how many it will make.
    void ReserveInstances(int32_t count);

    /// All records, unfiltered. Creating or deleting one invalidates the span.
    std::span<const std::unique_ptr<ToInstKx>> instances() const { return records_; }
    std::vector<ToInstKx*> GetInstances() const;
    ToInstKx* GetInstance(int32_t index) const;
    int32_t IndexOfInstance(const ToInstKx* record) const;
    ToInstKx* FindInstanceById(int32_t id) const;
    int32_t InstanceCount(SelectionMode mode) const;
    /// Passes over `skip` matches and delivers at most `max`. Without flags or a filter, skipping costs nothing.
    cErrCodeKx SelectInstances(SelectionMode mode, int32_t skip, int32_t max, ToInstKx** out, int32_t* count) const;

    // Deleting a record searches those that were ever given a reference to it, and no others.
    // `ToStructureKx::DeleteRecords` searches each of them once for many records.
    cErrCodeKx DeleteInstanceAt(int32_t index);
    cErrCodeKx DeleteInstance(ToInstKx* record);
    cErrCodeKx DeleteInstanceById(int32_t id);
    cErrCodeKx DeleteFlaggedInstance(ToInstKx* record);
    cErrCodeKx DeleteInstanceAndReferences(ToInstKx* record);
    cErrCodeKx DeleteInstances(SelectionMode mode);
    /// Takes the given records, sorted by address, out of this entity's reference lists.
    cErrCodeKx RemoveReferencesTo(std::span<ToInstKx* const> sorted);
    /// Destroys all records and searches for no references: for the end of the whole store.
    void FreeInstanceRecords() noexcept;

    // Records that wait outside the list, to join it or be discarded.
    cErrCodeKx MakePending(ToInstKx* record);
    cErrCodeKx CommitPendingInstance(ToInstKx* record);
    cErrCodeKx DiscardPendingInstance(ToInstKx* record, bool force);
    cErrCodeKx DiscardPendingInstances();

    /// Keeps a copy bound to this entity; on failure the previous filter stays.
    cErrCodeKx SetInstanceFilter(const InstanceFilter* filter);
    InstanceFilter* GetInstanceFilter() const { return filter_.get(); }
    std::unique_ptr<InstanceFilter> CloneInstanceFilter() const;
    void ClearInstanceFilter();

    bool IsModified() const;
    void SetModified();
    void ClearModified();
    void SetInstancesChanged() { changed_ = true; }
    void ClearInstancesChanged() { changed_ = false; }

protected:
    InstanceList();
    ~InstanceList();

    /// The entity calls this after it moved, removed or redefined attributes, before it destroys a removed one.
    /// Values follow their attribute; they go when it is gone or can no longer hold them.
    void AttributesChanged();

private:
    friend class ToInstKx;
    friend class ToStructureKx;

    using Records = std::vector<std::unique_ptr<ToInstKx>>;

    ToEntityKx& entity();
    const ToEntityKx& entity() const;
    int32_t TakeNextId();
    void Append(std::unique_ptr<ToInstKx> record);
    std::unique_ptr<ToInstKx> Detach(ToInstKx& record);
    bool IsPending(const ToInstKx* record) const;
    std::unique_ptr<ToInstKx> DetachPending(const ToInstKx& record);
    /// The record of that id, listed or pending.
    ToInstKx* FindLivingRecord(int32_t id) const;
    const InstanceFilter* ActiveFilter() const;

    Records records_;
    Records pending_;
    /// Indexed by id, with null for a record that is not in the list.
    std::vector<ToInstKx*> byId_{nullptr, nullptr};
    int32_t flaggedCount_ = 0;
    std::unique_ptr<InstanceFilter> filter_;
    bool changed_ = false;
};

} // namespace Kestrix
