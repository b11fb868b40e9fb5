#pragma once

#include "qkt/TaskMemory.h"

#include <vector>

namespace Kestrix {

class ToInstKx;

/// Records that the list does not own, on the task allocator.
using PointerArray = std::vector<ToInstKx*, ov::qkt::TaskAllocator<ToInstKx*>>;

} // namespace Kestrix
