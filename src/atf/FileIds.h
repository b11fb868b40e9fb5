#pragma once

#include "atf/ElementPlan.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Kestrix::atf {

/// The numbers by which a file refers to instances: their attribute "id", or their record's number where the entity has
/// no such attribute. An instance that is referred to, but whose id is missing or also a later one's, gets a spare
/// number, in the file alone. One whose id holds a text has no number that a reader finds: it is referred to by its
/// name, where a reader finds it by that, or not at all.
class FileIds {
public:
    explicit FileIds(const std::vector<Element>& elements);

    /// Nothing when the attribute holds no whole number and the instance needs none, or holds a text, or when the
    /// instance is referred to but every number of its list of ids leads a reader to a later instance.
    std::optional<int64_t> Of(const ToInstKx& instance) const;

    /// Whether the instance's id holds a text, so that no number refers to it.
    bool HasTextId(const ToInstKx& instance) const;

    /// The text by which `referrer` refers to `target` through an attribute that points to `declared`, written as a
    /// file spells it: the target's name, where its id is a text, and where a reader of the file finds it by that name.
    /// It then is the first of its element's instances with that name as a reader reads it, whatever its case, and is
    /// read before `referrer` is. Where `declared` is no element of the file, a reader searches the elements below it
    /// in turn, so none of those before the target's may hold an instance of that name read by then.
    std::optional<std::string_view> NameOf(const ToInstKx& target, const ToInstKx& referrer,
                                           const ToEntityKx& declared) const;

private:
    /// Nothing for an instance that can do without.
    struct Spare {
        std::optional<int64_t> number;
        /// Whether no number of its list of ids leads a reader back to it, and a spare would go unread.
        bool isLost = false;
        bool isReferredTo = false;
    };
    struct Numbering {
        int32_t idAttribute = 0;
        /// One for each instance, in their order, or none at all.
        std::vector<Spare> spares;
        /// Where the id holds a text: for each instance, the spelling of its name where it is the first to have it, or
        /// nothing.
        std::vector<std::string> firstNamed;
    };

    /// Where an instance is read: its element's place in the file, then its own.
    using ReadAt = std::pair<size_t, size_t>;

    static bool FindSpares(const ToEntityKx& entity, Numbering& numbering);
    void MarkTargets(const Field& field);
    static void FindNames(const ToEntityKx& entity, Numbering& numbering);
    void FindShadows(const ToEntityKx& declared);
    std::optional<ReadAt> ReadAtOf(const ToInstKx& instance) const;

    /// Of the entities that have an attribute "id".
    std::unordered_map<const ToEntityKx*, Numbering> numberings_;
    /// The place of each element in the file.
    std::unordered_map<const ToEntityKx*, size_t> order_;
    /// For each declared target that is no element of the file, and each instance below it that its name may find:
    /// where the first instance of that name in the elements searched before its own is read, if any is.
    std::unordered_map<const ToEntityKx*, std::unordered_map<const ToInstKx*, std::optional<ReadAt>>> shadows_;
};

} // namespace Kestrix::atf
