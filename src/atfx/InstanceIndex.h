#pragma once

#include "atfx/Vocabulary.h"

#include <unordered_map>
#include <vector>

namespace ATFX {

/// Finds instances by the ids that a document gives them. An id is unique only within its entity.
class InstanceIndex {
public:
    /// Of two instances with one id, the later is found. All are added before the first is looked for.
    void add(ToInstKx& instance, int64_t id);
    /// For as many instances of the entity as are still to be added.
    void reserve(const ToEntityKx& entity, size_t count) { own_[&entity].reserve(count); }

    /// Looks in the entity, then in its direct subtypes, then further down. Null when none has the id.
    ToInstKx* find(const ToEntityKx& entity, int64_t id);

private:
    struct Entry {
        int64_t id;
        ToInstKx* instance;
    };
    using Entries = std::vector<Entry>;

    static ToInstKx* lookUp(const Entries& entries, int64_t id);
    /// An entity's instances and those of its subtypes, sorted by id, with the one that wins first.
    const Entries& reachableFrom(const ToEntityKx& entity);
    const Entries& gather(const ToEntityKx& entity);
    /// Sorts each entity's own instances in that order, in the room they need.
    void sortOwnEntries();

    /// Each entity's own instances; from the first look-up on, sorted by id with the one that wins first.
    std::unordered_map<const ToEntityKx*, Entries> own_;
    bool sorted_ = false;
    /// Copies only for entities with subtypes; any other finds its own.
    std::unordered_map<const ToEntityKx*, Entries> merged_;
    std::unordered_map<const ToEntityKx*, const Entries*> reachable_;
};

} // namespace ATFX
