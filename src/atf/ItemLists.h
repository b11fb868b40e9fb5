#pragma once

#include "plugin/hosttypes/Interface.h"
#include "qkt/TextCompare.h"

#include <optional>
#include <string>

namespace Kestrix {
class IEnumKx;
class ToStructureKx;
} // namespace Kestrix

/// The items of an enumeration as a declaration lists them: `[red, green]`.
namespace Kestrix::atf {

/// The model's enumeration with these comma-separated items; a new one is named "E", "EE", and so on.
/// A repeated item throws `EnumerationError`.
IEnumKx& BuildEnumFromList(ToStructureKx& model, std::string list);

/// With its brackets.
std::string ItemList(IEnumKx& enumeration);
/// The items that a reader finds in a list, with the numbers it gives them. Nothing when it refuses the list.
std::optional<ov::qkt::NoCaseMap<int32_t>> ReadBackItems(std::string_view list);

} // namespace Kestrix::atf
