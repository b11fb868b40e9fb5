#pragma once

#include "plugin/hosttypes/Interface.h"
#include "qkt/TextCompare.h"

#include <deque>
#include <map>
#include <unordered_set>
#include <vector>

namespace Kestrix {
class ToEntityKx;
class ToInstKx;
} // namespace Kestrix

namespace Kestrix::atf {

class ReadLog;

using BaseEntities = std::unordered_set<const ToEntityKx*>;

/// A reference by id, which must wait for the end of the file. Only instances of exactly the target are searched, or,
/// when the target is a base entity, of the elements derived from it.
struct PendingReference {
    const ToEntityKx* target;
    int64_t id;
    int32_t position;
};

/// Finds the instances of one read by id and by name. No instance may be deleted while it lives.
class ReferenceTable {
public:
    /// The operations below concern this instance until the next one begins.
    void BeginInstance(ToInstKx& instance);
    /// A later instance with the same id replaces an earlier one.
    void SetId(int64_t id);
    /// Replaces what an earlier assignment gave the attribute.
    void SetPending(int32_t attribute, std::vector<PendingReference> references);

    /// The first instance of that name, in any case, or a new one. Null when the entity is abstract.
    ToInstKx* FindOrCreateByName(ToEntityKx& entity, const StringBase& name);

    /// Sets the pending references and answers how many; each that fails is logged as an error.
    int32_t ResolvePendingReferences(ReadLog& log, const BaseEntities& baseEntities);

private:
    struct Pending : PendingReference {
        ToInstKx* instance;
        int32_t attribute;
    };
    struct NameIndex {
        ov::qkt::NoCaseMap<ToInstKx*> byName;
        size_t instancesSeen = 0;

        void Add(ToInstKx& instance);
    };

    void EndInstance();
    ToInstKx* FindByName(ToEntityKx& entity, const StringBase& name);
    ToInstKx* FindById(const ToEntityKx* target, int64_t id, const BaseEntities& baseEntities);
    bool Resolve(const Pending& reference, ReadLog& log, const BaseEntities& baseEntities);

    ToInstKx* current_ = nullptr;
    std::map<int32_t, std::vector<PendingReference>> pendingOfCurrent_;
    std::deque<Pending> pending_;
    std::unordered_map<const ToEntityKx*, std::unordered_map<int64_t, ToInstKx*>> ids_;
    /// For each base entity that was a target, the elements below it, depth first.
    std::unordered_map<const ToEntityKx*, std::vector<const ToEntityKx*>> derived_;
    /// Only for the entities that were searched, and without the current instance, whose name may yet change.
    std::unordered_map<const ToEntityKx*, NameIndex> names_;
};

} // namespace Kestrix::atf
