#pragma once

#include <string_view>

namespace resources {

/// The content of a file of this folder, as built into the library; empty when there is none of that name.
std::string_view Find(std::string_view name);

} // namespace resources
