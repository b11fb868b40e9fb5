#pragma once

#include "util/binaryfiles/ChannelDescriptor.h"
#include "util/file/IFileIO.h"

namespace ov::util::file::bin {

/// Gathers `count` values, from index `first` on, out of the blocks of a normalized descriptor. The file may end right
/// behind the last value asked for.
void readBlockValues(const ChannelDescriptor& descriptor, IFileIO& io, uint64_t first, uint64_t count, void* out);

} // namespace ov::util::file::bin
