#pragma once

#include "util/binaryfiles/ChannelDescriptor.h"

#include <span>

namespace ov::util::file::bin {

/// Arithmetic on file positions. An operand or result beyond 63 bits throws `Exception`.
uint64_t checkedSum(uint64_t left, uint64_t right);
uint64_t checkedProduct(uint64_t left, uint64_t right);

/// The descriptor in its simplest form, with no reserve: values that lie back to back have no blocks, and
/// `valueOffsets` stays only where the values of a block do not follow each other. Throws `Exception` for an unsound
/// layout.
ChannelDescriptor normalized(ChannelDescriptor descriptor);

/// The byte positions of the first `count` values of a normalized descriptor, which must outlive it. A contiguous
/// channel is seen as blocks of one value.
///
/// The constructor throws `Exception` unless the last block ends within 63 bits, so no later arithmetic can overflow.
class Layout {
public:
    Layout(const ChannelDescriptor& descriptor, uint64_t count);

    uint64_t valueSize() const noexcept { return valueSize_; }
    uint64_t blockSize() const noexcept { return blockSize_; }
    uint64_t valuesPerBlock() const noexcept { return valuesPerBlock_; }
    /// The values of a block do not follow each other.
    bool isScattered() const noexcept { return !offsets_.empty(); }

    /// The span of a block reaches from the lowest to the highest byte of its values. It may exceed the block.
    uint64_t spanStart(uint64_t block) const noexcept { return firstSpanStart_ + block * blockSize_; }
    uint64_t spanSize() const noexcept { return spanSize_; }
    uint64_t offsetInSpan(uint64_t slot) const noexcept
    {
        return isScattered() ? offsets_[slot] - lowestOffset_ : slot * valueSize_;
    }
    uint64_t positionOf(uint64_t index) const noexcept
    {
        return spanStart(index / valuesPerBlock_) + offsetInSpan(index % valuesPerBlock_);
    }

    /// The number of leading values that lie wholly inside a file of that size, and at most one for each byte.
    uint64_t countWithin(uint64_t fileSize) const noexcept;

private:
    uint64_t lastBlock() const noexcept { return (count_ - 1) / valuesPerBlock_; }
    uint64_t slotsWithin(uint64_t bytes) const noexcept;

    uint64_t count_;
    uint64_t valueSize_;
    uint64_t blockSize_;
    uint64_t valuesPerBlock_ = 1;
    std::span<const uint64_t> offsets_;
    uint64_t lowestOffset_ = 0;
    uint64_t firstSpanStart_;
    uint64_t spanSize_;
};

} // namespace ov::util::file::bin
