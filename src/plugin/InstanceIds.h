#pragma once

#include "instances/Instance.h"
#include "plugin/Vocabulary.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace PLUGIN {

inline constexpr WideView kIdAttribute = u"id";

/// The "id" attribute of an entity's instances, by which files and persistent keys refer to them: gives new instances
/// one that no other instance has, and finds the instances that hold one.
///
/// An entity's ids are gathered once, on first need, and then kept in step by the driver: `Assign` for a new
/// instance, `Note` after every change to the attribute and `Drop` after a deletion. So the table holds the ids of the
/// listed instances and nothing else, one entry for each instance that holds one. Anything else that may change ids
/// or entities calls `Forget`.
class InstanceIds {
public:
    /// The record's own number unless another instance holds it; then one more than the largest id held. An id counts
    /// as the attribute holds it: one that rounds to a taken one gives way to the smallest positive one that none
    /// holds.
    void Assign(ToInstKx& record);
    /// After the host changed, or tried to change, the values of the record's attribute at `index`, whichever it
    /// is. A table that cannot take the change is dropped, to be gathered again.
    void Note(const ToInstKx& record, int32_t index) noexcept;
    /// After an attempt to delete the instance of that store id, whether or not it succeeded.
    void Drop(const ToEntityKx& entity, int32_t storeId) noexcept;
    void Forget() noexcept { entities_.clear(); }

    /// Notes a change to the attribute at `index` when it leaves the scope, also when the change failed part way.
    class Change {
    public:
        Change(InstanceIds& ids, const ToInstKx& record, int32_t index) : ids_(ids), record_(record), index_(index) {}
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;
        ~Change() { ids_.Note(record_, index_); }

    private:
        InstanceIds& ids_;
        const ToInstKx& record_;
        int32_t index_;
    };

    /// The listed, unflagged instances of the entity whose "id" holds just this one value, in the entity's order;
    /// the answer of a filter "id = id", in time that grows with their number alone. The entity must have the
    /// attribute.
    std::vector<ToInstKx*> Find(const ToEntityKx& entity, int64_t id);

private:
    /// The ids of one entity's instances. After a change that threw, it is out of step and must go.
    class Held {
    public:
        /// Takes in the record's present id in place of the one it had.
        void Update(const ToInstKx& record);
        void Remove(int32_t storeId) noexcept;

        bool IsTaken(int64_t id) const { return holders_.contains(id); }
        /// Only when an id is taken.
        int64_t Largest();
        /// The smallest positive id that no instance holds, in constant time amortised over the ids taken and freed.
        int64_t SmallestFree();
        /// The store ids of the instances that hold the id, in no particular order.
        std::span<const int32_t> Holders(int64_t id) const;

    private:
        /// Where an instance stands in `holders_`.
        struct Place {
            int64_t id;
            size_t slot;
        };

        Place Join(int32_t storeId, int64_t id);
        /// After the id got its first holder.
        void Taken(int64_t id);
        /// After the id lost its last holder.
        void Freed(int64_t id) noexcept;
        /// Leaves the place itself to the caller.
        void Leave(const Place& place) noexcept;
        void Move(Place& place, int64_t id);

        /// By store id, for each instance that holds an id.
        std::unordered_map<int32_t, Place> places_;
        std::unordered_map<int64_t, std::vector<int32_t>> holders_;
        /// A heap of the ids in `holders_`, the largest first, and of some that none holds any more.
        std::vector<int64_t> largest_;
        /// Every id from 1 up to this one is held, but for the gaps.
        int64_t heldBelow_ = 1;
        /// A heap of the ids below `heldBelow_` that lost their holders, the smallest first, and of some that were
        /// taken again.
        std::vector<int64_t> gaps_;
    };

    Held& Gather(const ToEntityKx& entity);

    std::unordered_map<const ToEntityKx*, Held> entities_;
};

} // namespace PLUGIN
