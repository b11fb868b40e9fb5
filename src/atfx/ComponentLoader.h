#pragma once

#include "atfx/ComponentTable.h"

namespace ATFX {

/// Fills each sequence from its records, in the order of their ordinals. A file that is too short gives what it holds,
/// and a warning. A file that cannot be read, an unsound layout and a lack of memory are thrown as a `ToIntMsgKx`.
void loadBinaryComponents(const StringBase& atfxPath, ComponentTable& table, ILog& log);

} // namespace ATFX
