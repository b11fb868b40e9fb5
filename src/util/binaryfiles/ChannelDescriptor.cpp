/*
 * Fills and clears the description of where a channel's values lie, and tells values in blocks
 * from values back to back.
 */
#include "util/binaryfiles/ChannelDescriptor.h"

namespace ov::util::file::bin {

ChannelDescriptor::ChannelDescriptor(StringBase fileName, BinType datatype, uint64_t count, uint64_t valueOffset,
                                     uint64_t startOffset, uint64_t blockSize, ByteOrder byteOrder)
    : valueOffset(valueOffset), fileName(std::move(fileName)), datatype(datatype), byteOrder(byteOrder)
{
    set(count, startOffset, blockSize);
}

void ChannelDescriptor::reset() noexcept
{
    set(0, 0, 0);
    valuesPerBlock = 1;
    fileName = StringBase();
    fixedSize = true;
    valueOffsets.clear();
}

void ChannelDescriptor::set(uint64_t newCount, uint64_t newStartOffset, uint64_t newBlockSize) noexcept
{
    count = capacity = newCount;
    startOffset = newStartOffset;
    blockSize = newBlockSize;
}

bool isBlockMode(const ChannelDescriptor& descriptor)
{
    // A `blockSize` of 0 answers before `getValueSize` can throw for an unsupported type. For
    // Float64, block size 8 with one offset is contiguous, while 24, or 8 with two offsets, is
    // block mode.
    return descriptor.blockSize != 0 &&
           (descriptor.blockSize != getValueSize(descriptor.datatype) || descriptor.valueOffsets.size() > 1);
}

} // namespace ov::util::file::bin
