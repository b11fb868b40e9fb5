#pragma once

#include "atf/ModelPasses.h"

#include <deque>
#include <map>
#include <vector>

namespace Kestrix {
class ToEntityKx;
class ToInstKx;
} // namespace Kestrix

namespace Kestrix::atf {

class ReadLog;

/// A reference by id, which must wait for the end of the file. Only instances of exactly the target are searched, or,
/// when the target is a base entity, of the elements derived from it. Where the target's id holds texts, the number is
/// the place of an instance among the target's.
struct PendingReference {
    const ToEntityKx* target;
    int64_t id;
    int32_t position;
};

/// Finds the instances of one read by id and by name. No instance may be deleted while it lives. What it cannot find
/// is logged as an error, naming the referring instance's entity and attribute.
class ReferenceTable {
public:
    /// `baseEntities` are filled once the base model is read.
    ReferenceTable(const BaseEntities& baseEntities, ReadLog& log) : baseEntities_(baseEntities), log_(log) {}

    /// The operations below concern this instance until the next one begins.
    void BeginInstance(ToInstKx& instance);
    /// A later instance with the same id replaces an earlier one.
    void SetId(int64_t id);
    /// Replaces what an earlier assignment gave the attribute.
    void SetPending(int32_t attribute, std::vector<PendingReference> references);

    /// For the current instance's attribute: the first instance of the target that has that name, in any case, or,
    /// when the target is a base entity, of the elements derived from it, depth first; else a new instance of the
    /// target. Null when the target is abstract or a base entity.
    ToInstKx* FindOrCreateByName(int32_t attribute, ToEntityKx& target, const StringBase& name);

    /// Sets the pending references and answers how many.
    int32_t ResolvePendingReferences();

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
    /// The target itself first, then, for a base entity, the elements below it.
    const std::vector<const ToEntityKx*>& Reach(const ToEntityKx* target);
    ToInstKx* FindByName(const ToEntityKx& entity, const StringBase& name);
    ToInstKx* FindById(const ToEntityKx* target, int64_t id);
    /// An element whose id holds no numbers is referred to by the place of an instance among its own, as a save of it
    /// writes.
    ToInstKx* FindByPlace(const ToEntityKx& target, int64_t place) const;
    bool Resolve(const Pending& reference);
    /// `what` is the value as the log shows it.
    void LogFailure(std::string_view failure, const ToInstKx& instance, int32_t attribute, std::string_view what);

    const BaseEntities& baseEntities_;
    ReadLog& log_;
    ToInstKx* current_ = nullptr;
    std::map<int32_t, std::vector<PendingReference>> pendingOfCurrent_;
    std::deque<Pending> pending_;
    std::unordered_map<const ToEntityKx*, std::unordered_map<int64_t, ToInstKx*>> ids_;
    /// For each entity that was a target, what `Reach` gives.
    std::unordered_map<const ToEntityKx*, std::vector<const ToEntityKx*>> reach_;
    /// Only for the entities that were searched, and without the current instance, whose name may yet change.
    std::unordered_map<const ToEntityKx*, NameIndex> names_;
};

} // namespace Kestrix::atf
