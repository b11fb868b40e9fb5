#pragma once

#include <string_view>

/// The linker sends the program's file calls through here (`--wrap`). While the fence is up, a call on a path outside
/// the folder fails with EACCES.
namespace fuzz {

/// `folder` is a real path, and must outlive the fence. With `abortOnChange`, a refused call that is more than a read
/// ends the process as a finding.
void RaiseFence(std::string_view folder, bool abortOnChange);
void LowerFence();

} // namespace fuzz
