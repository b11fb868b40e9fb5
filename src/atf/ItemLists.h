#pragma once

#include "plugin/hosttypes/Interface.h"
#include "qkt/TextCompare.h"

#include <optional>
#include <string>
#include <unordered_set>

namespace Kestrix {
class IEnumKx;
class ToStructureKx;
} // namespace Kestrix

/// The items of an enumeration as a declaration lists them: `[red, green]`.
namespace Kestrix::atf {

/// The enumerations that the item lists of one read stand for. While it lives, the model's enumerations change only
/// through it.
class ListEnumerations {
public:
    explicit ListEnumerations(ToStructureKx& model) : model_(model) {}

    /// The model's first enumeration in name order with these comma-separated items, or a new one named by the
    /// shortest run of "E" that no enumeration has. A repeated item throws `EnumerationError`.
    IEnumKx& BuildEnumFromList(std::string list);

private:
    /// Takes in what the model held before the first list.
    void IndexModel();
    /// `run` is the length of its name if that is a run of "E", else 0.
    void Index(IEnumKx& enumeration, size_t run);

    ToStructureKx& model_;
    bool isIndexed_ = false;
    /// By their items, which ignore case; of enumerations with equal items, the first in name order.
    ov::qkt::NoCaseMap<IEnumKx*> byItems_;
    /// The lengths of the names that are runs of "E", and the shortest that may be free.
    std::unordered_set<size_t> takenRuns_;
    size_t nextRun_ = 1;
};

/// With its brackets.
std::string ItemList(IEnumKx& enumeration);
/// The items that a reader finds in a list, with the numbers it gives them. Nothing when it refuses the list.
std::optional<ov::qkt::NoCaseMap<int32_t>> ReadBackItems(std::string_view list);

} // namespace Kestrix::atf
