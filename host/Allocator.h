#pragma once

#include "plugin/hosttypes/DataType.h"

// The two functions that the plugin looks up in its host.
extern "C" {
[[gnu::visibility("default")]] void* KxNew(Kestrix::DataTypeCode type, int32_t count);
[[gnu::visibility("default")]] void KxDelete(Kestrix::DataTypeCode type, void* buffer);
}

namespace tavhost {

/// Makes the host's own value sequences use `KxNew` and `KxDelete` too.
void InstallAllocator();

/// Buffers handed out and not yet given back.
int64_t LiveBufferCount();

/// Lets the n-th `KxNew` from now fail, once; 0 lets none fail. Answers whether an earlier failure was still to come.
bool FailAllocation(int64_t nth);

} // namespace tavhost
