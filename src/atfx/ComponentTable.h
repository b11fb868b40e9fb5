#pragma once

#include "atfx/DataTypeNames.h"

#include <vector>

namespace ATFX {

/// Where a stretch of a local column's values lies, as the document says it: nothing here has been checked.
struct ATFComponent {
    StringBase fileName;
    Typespec type;
    int64_t length = 0;
    StringBase description;
    int64_t iniOffset = 0;
    int64_t blockSize = 0;
    int64_t valPerBlock = 0;
    std::vector<int64_t> valOffsets;
    /// The place among the stretches of one column.
    int64_t ordinal = 0;
};

/// A value sequence that waits for its component files.
struct PendingSequence {
    ToInstKx* sequence;
    std::vector<ATFComponent> records;
};

using ComponentTable = std::vector<PendingSequence>;

} // namespace ATFX
