/*
 * Turns a channel's description into byte positions that can later be computed without overflow
 * checks. `normalized` range-checks the fields, folds the list of offsets and then builds a
 * `Layout` to test the result. The `Layout` constructor does its arithmetic through the throwing
 * `checkedSum` and `checkedProduct`, which is what lets `countWithin` and the position getters use
 * plain arithmetic.
 */
#include "util/binaryfiles/Layout.h"

#include "qkt/SafeInteger.h"
#include "util/file/Exception.h"

#include <algorithm>

namespace ov::util::file::bin {
namespace {

void requireSound(bool sound)
{
    if (!sound)
        throw Exception(ErrorCode::OutOfRange, u"The length, offsets or block size of a channel are out of range!");
}

bool isInRange(uint64_t number)
{
    return std::in_range<int64_t>(number);
}

void foldValueOffsets(ChannelDescriptor& descriptor, uint64_t valueSize)
{
    std::vector<uint64_t>& offsets = descriptor.valueOffsets;
    if (offsets.empty())
        return;
    descriptor.valueOffset = offsets.front();
    // A single offset leaves `valuesPerBlock` as given: it only says where the run of values
    // starts.
    if (offsets.size() > 1)
        descriptor.valuesPerBlock = offsets.size();

    // With 4-byte values, offsets 8, 12, 16 become `valueOffset` 8 with 3 values per block and no
    // list, while 8, 16 stay a list.
    const auto apart = [valueSize](uint64_t offset, uint64_t next) { return next != offset + valueSize; };
    if (std::ranges::adjacent_find(offsets, apart) == offsets.end())
        offsets.clear();
    else
        requireSound(descriptor.blockSize != 0);
}

} // namespace

uint64_t checkedSum(uint64_t left, uint64_t right)
{
    // Two operands below 2^63 sum to less than 2^64, so the sum cannot wrap before it is tested.
    requireSound(isInRange(left) && isInRange(right) && isInRange(left + right));
    return left + right;
}

uint64_t checkedProduct(uint64_t left, uint64_t right)
{
    // `TryMultiply` leaves the product in `left`, so the last test is on the result.
    requireSound(isInRange(left) && isInRange(right) && qkt::SafeInteger::TryMultiply(left, right) && isInRange(left));
    return left;
}

ChannelDescriptor normalized(ChannelDescriptor descriptor)
{
    const uint64_t valueSize = getValueSize(descriptor.datatype);
    const uint64_t numbers[] = {descriptor.count, descriptor.valueOffset, descriptor.startOffset, descriptor.blockSize,
                                descriptor.valuesPerBlock};
    requireSound(std::ranges::all_of(numbers, isInRange) && std::ranges::all_of(descriptor.valueOffsets, isInRange));

    descriptor.capacity = descriptor.count;
    foldValueOffsets(descriptor, valueSize);
    if (descriptor.count != 0 && descriptor.blockSize == valueSize && descriptor.valueOffsets.empty()) {
        descriptor.blockSize = 0;
        // Start 100 and value offset 4 become start 104, as a layout without blocks ignores
        // `valueOffset`.
        descriptor.startOffset = checkedSum(descriptor.startOffset, std::exchange(descriptor.valueOffset, 0));
    }
    [[maybe_unused]] const Layout checked(descriptor, descriptor.count);
    return descriptor;
}

Layout::Layout(const ChannelDescriptor& descriptor, uint64_t count)
    : count_(count), valueSize_(getValueSize(descriptor.datatype)), blockSize_(valueSize_),
      firstSpanStart_(descriptor.startOffset), spanSize_(valueSize_)
{
    // `lastBlock` subtracts 1 from the count, which would wrap here.
    if (count == 0)
        return;
    if (descriptor.blockSize != 0) {
        if (descriptor.valuesPerBlock == 0)
            throw Exception(ErrorCode::OutOfRange, u"A block must include at least one value!");
        blockSize_ = descriptor.blockSize;
        valuesPerBlock_ = descriptor.valuesPerBlock;
        offsets_ = descriptor.valueOffsets;
        lowestOffset_ = isScattered() ? std::ranges::min(offsets_) : descriptor.valueOffset;
        // Offsets 20 and 4 with 8-byte values give a span of 20 - 4 + 8 = 24 bytes.
        spanSize_ = isScattered() ? checkedSum(std::ranges::max(offsets_) - lowestOffset_, valueSize_)
                                  : checkedProduct(valuesPerBlock_, valueSize_);
        firstSpanStart_ = checkedSum(descriptor.startOffset, lowestOffset_);
    }
    checkedSum(checkedSum(firstSpanStart_, spanSize_), checkedProduct(lastBlock(), blockSize_));
}

uint64_t Layout::countWithin(uint64_t fileSize) const noexcept
{
    if (count_ == 0)
        return 0;
    const uint64_t firstSpanEnd = firstSpanStart_ + spanSize_;
    const uint64_t wholeBlocks = fileSize < firstSpanEnd ? 0 : (fileSize - firstSpanEnd) / blockSize_ + 1;
    uint64_t held = count_;
    // With spans of 8 bytes from 100, blocks of 32 and two 4-byte values each, a file of 170 bytes
    // holds (170 - 108) / 32 + 1 = 2 whole blocks. The third span starts at 164, so 6 bytes are
    // left for one more value: 5 in all.
    if (wholeBlocks <= lastBlock())
        held = wholeBlocks * valuesPerBlock_ + slotsWithin(fileSize - std::min(fileSize, spanStart(wholeBlocks)));
    // Spans that overlap could otherwise make a small file yield any number of values.
    return std::min({held, count_, fileSize});
}

uint64_t Layout::slotsWithin(uint64_t bytes) const noexcept
{
    if (!isScattered())
        return bytes / valueSize_;
    uint64_t slot = 0;
    // Stops at the first slot that does not fit, even if a later one lies lower, because only
    // leading values count.
    while (slot < valuesPerBlock_ && offsetInSpan(slot) + valueSize_ <= bytes)
        ++slot;
    return slot;
}

} // namespace ov::util::file::bin
