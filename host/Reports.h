#pragma once

#include "host/DataFile.h"

#include <functional>

/// What tavhost prints about a loaded file, in UTF-8 and piece by piece.
namespace tavhost {

using Output = std::function<void(std::string_view)>;

/// A table of the application elements with their base elements and numbers of instances.
void List(DataFile& file, const Output& out);

/// Hears of what could not be read: where, as "Entity, id 2, attribute Name", and the status.
using Problem = std::function<void(WideView where, const ToIntMsgKx& status)>;

/// One line of JSON for each instance of each entity. An attribute whose values cannot be read is left out, or ends
/// where the values could no longer be read, and `problem` hears of it; the rest is dumped all the same. The same
/// holds for an entity whose instances cannot be listed. Answers how many problems there were.
size_t Dump(DataFile& file, const Output& out, const Problem& problem);
/// The same, but throws the status of the first problem after the rest was dumped.
void Dump(DataFile& file, const Output& out);

} // namespace tavhost
