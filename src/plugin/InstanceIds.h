#pragma once

#include "instances/Instance.h"
#include "plugin/Vocabulary.h"

#include <unordered_map>
#include <vector>

namespace PLUGIN {

inline constexpr WideView kIdAttribute = u"id";

/// The "id" attribute of an entity's instances, by which files and persistent keys refer to them: gives new instances
/// one that no other instance has, and finds the instances that hold one.
///
/// An entity's ids are gathered once, on first need, and then kept in step by the driver: `Assign` for a new instance
/// and `Note` for every change to the attribute. Deleted instances and ids changed away are found out on use, since
/// an entry names its instance by the store's id, which is never given twice. Anything else that may change ids or
/// entities calls `Forget`.
class InstanceIds {
public:
    /// The record's own number, or when that is taken, one more than the largest.
    void Assign(ToInstKx& record);
    /// After the host changed the values of the record's attribute at `index`, whichever it is.
    void Note(const ToInstKx& record, int32_t index);
    void Forget() { entities_.clear(); }

    /// The listed, unflagged instances of the entity whose "id" holds just this one value, in the entity's order;
    /// the answer of a filter "id = id", in time that grows with their number alone. The entity must have the
    /// attribute.
    std::vector<ToInstKx*> Find(const ToEntityKx& entity, int64_t id);

private:
    struct Taken {
        /// Every id that an instance had when it was gathered or noted, with the store id of the first such
        /// instance; the store ids of further ones are in `others`.
        std::unordered_map<int64_t, int32_t> ids;
        std::unordered_multimap<int64_t, int32_t> others;
        int64_t largest = 0;

        void Add(const ToInstKx& record);
    };

    Taken& Gather(const ToEntityKx& entity);

    std::unordered_map<const ToEntityKx*, Taken> entities_;
};

} // namespace PLUGIN
