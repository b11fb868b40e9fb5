#pragma once

#include "atf/ElementPlan.h"
#include "qkt/TextCompare.h"

#include <optional>

namespace Kestrix::atf {

/// The numbers by which a file refers to instances: their attribute "id", or their record's number where the entity has
/// no such attribute or one that holds no numbers. An instance that is referred to, but whose id is missing or also a
/// later one's, gets a spare number, in the file alone.
class FileIds {
public:
    explicit FileIds(const std::vector<Element>& elements);

    /// Nothing when the attribute holds no whole number and the instance needs none.
    std::optional<int64_t> Of(const ToInstKx& instance) const;
    /// Whether the referrer's reference to the instance is written as its name: a reader finds a number only among ids
    /// that are numbers, and by a name the first instance read so far that bears it, without regard to case.
    bool IsReferredToByName(const ToInstKx& instance, const ToInstKx& referrer) const;

private:
    /// 0 for an instance that can do without.
    struct Spare {
        int64_t number = 0;
        bool isReferredTo = false;
    };
    struct Numbering {
        int32_t idAttribute = 0;
        /// One for each instance, in their order, or none at all.
        std::vector<Spare> spares;
        /// Where the id is not a number: the first instance of each name.
        ov::qkt::NoCaseMap<const ToInstKx*> firstOfName;
    };

    static bool FindSpares(const ToEntityKx& entity, Numbering& numbering);
    static void FindFirstsOfNames(const ToEntityKx& entity, Numbering& numbering);
    void MarkTargets(const Field& field);

    /// Of the entities that have an attribute "id".
    std::unordered_map<const ToEntityKx*, Numbering> numberings_;
    /// The place of each entity among those whose instances are written.
    std::unordered_map<const ToEntityKx*, size_t> order_;
};

} // namespace Kestrix::atf
