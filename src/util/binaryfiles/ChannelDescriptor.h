#pragma once

#include "qkt/StringBase.h"
#include "util/binaryfiles/BinType.h"

#include <vector>

namespace ov::util::file::bin {

/// Where the values of one channel lie in a file; docs/formats/components.md has the layouts.
///
/// Signed numbers from a document may be cast in unchecked: `IFile::addChannel` refuses what was negative.
struct ChannelDescriptor {
    ChannelDescriptor() = default;
    /// One value in each block.
    ChannelDescriptor(StringBase fileName, BinType datatype, uint64_t count, uint64_t valueOffset, uint64_t startOffset,
                      uint64_t blockSize, ByteOrder byteOrder);

    /// Makes the channel empty and nameless; type, byte order and `valueOffset` stay.
    void reset() noexcept;
    /// The capacity becomes the count.
    void set(uint64_t newCount, uint64_t newStartOffset, uint64_t newBlockSize) noexcept;

    uint64_t count = 0;
    /// The number of values there is room for at `startOffset`.
    uint64_t capacity = 0;
    /// Of the first value inside each block; the others follow it directly.
    uint64_t valueOffset = 0;
    uint64_t startOffset = 0;
    /// 0, or the size of a value, for values that lie back to back.
    uint64_t blockSize = 0;
    uint64_t valuesPerBlock = 1;
    StringBase fileName;
    BinType datatype = BinType::None;
    ByteOrder byteOrder = ByteOrder::FileDefault;
    /// When false, the count follows from the size of the file.
    bool fixedSize = true;
    /// The offsets inside a block as a document lists them. One entry takes the place of `valueOffset`; several give
    /// each value of a block its own offset, and their number takes the place of `valuesPerBlock`.
    std::vector<uint64_t> valueOffsets;
};

/// Such a channel can be read and removed, but not written, grown or moved.
bool isBlockMode(const ChannelDescriptor& descriptor);

} // namespace ov::util::file::bin
