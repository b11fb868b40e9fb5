#pragma once

#include "host/DataFile.h"

#include <functional>

/// What tavhost prints about a loaded file, in UTF-8 and piece by piece.
namespace tavhost {

using Output = std::function<void(std::string_view)>;

/// A table of the application elements with their base elements and numbers of instances.
void List(DataFile& file, const Output& out);

/// One line of JSON for each instance of each entity.
void Dump(DataFile& file, const Output& out);

} // namespace tavhost
