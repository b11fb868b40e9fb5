/*
 * Keeps the free ranges of a file as a vector sorted by offset, in which neighbours never touch.
 * `release` joins a range with the blocks on either side, while `allocate` and `growAt` cut bytes
 * from the front of a block through `takeFront`. The binary search in `firstFrom` depends on that
 * order.
 */
#include "util/binaryfiles/UnusedBlockManager.h"

#include "util/file/Exception.h"

#include <algorithm>

namespace ov::util::file::bin {

bool FreeBlock::tryMerge(FreeBlock range)
{
    // `end()` is exclusive, so 0 to 10 and 10 to 20 touch without overlapping.
    if (range.offset < end() && offset < range.end())
        throw Exception(ErrorCode::BadPosition, u"Bloocks are overlapping!");
    if (range.offset != end() && range.end() != offset)
        return false;
    offset = std::min(offset, range.offset);
    length += range.length;
    return true;
}

void checkConsistency(std::span<const FreeBlock> blocks)
{
    for (size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i - 1].offset >= blocks[i].offset)
            throw Exception(ErrorCode::InUse, u"Wrong sorting order!");
        if (blocks[i - 1].end() > blocks[i].offset)
            throw Exception(ErrorCode::InUse, u"Overlapping blocks!");
        if (blocks[i - 1].end() == blocks[i].offset)
            throw Exception(ErrorCode::InUse, u"Continous blocks found!");
    }
}

void UnusedBlockManager::release(uint64_t offset, uint64_t length)
{
    if (length == 0)
        return;
    FreeBlock merged{offset, length};
    auto first = firstFrom(offset);
    auto last = first;
    // The merges work on a copy, and `first` to `last` marks the blocks it replaces. With 0 to 10
    // and 20 to 30 free, releasing 10 to 20 leaves one block, 0 to 30.
    if (first != blocks_.begin() && merged.tryMerge(*std::prev(first)))
        --first;
    if (last != blocks_.end() && merged.tryMerge(*last))
        ++last;
    blocks_.insert(blocks_.erase(first, last), merged);
}

std::optional<uint64_t> UnusedBlockManager::allocate(uint64_t length)
{
    const auto block = std::ranges::find_if(blocks_, [length](const FreeBlock& free) { return free.length >= length; });
    if (block == blocks_.end())
        return std::nullopt;
    const uint64_t offset = block->offset;
    takeFront(block, length);
    return offset;
}

std::optional<uint64_t> UnusedBlockManager::growAt(uint64_t end, uint64_t needMore, uint64_t wantMore,
                                                   uint64_t valueSize)
{
    if (wantMore < needMore || valueSize == 0)
        throw Exception(ErrorCode::InUse, u"Parameter Range!");
    const auto block = firstFrom(end);
    // Dividing the block's length avoids a product of `needMore` and `valueSize` that could
    // overflow.
    if (block == blocks_.end() || block->offset != end || block->length / valueSize < needMore)
        return std::nullopt;
    // A block of 100 bytes grants 12 of 20 wanted 8-byte values and keeps its last 4 bytes.
    const uint64_t granted = std::min(wantMore, block->length / valueSize);
    takeFront(block, granted * valueSize);
    return granted;
}

FreeBlockStatistics UnusedBlockManager::statistics() const noexcept
{
    // Without blocks the average would divide by zero, and `minmax` needs at least one element.
    if (blocks_.empty())
        return {};
    uint64_t total = 0;
    for (const FreeBlock& block : blocks_)
        total += block.length;
    const auto extremes = std::ranges::minmax(blocks_, {}, &FreeBlock::length);
    return {.average = total / blocks_.size(), .largest = extremes.max.length, .smallest = extremes.min.length};
}

UnusedBlockManager::Position UnusedBlockManager::firstFrom(uint64_t offset)
{
    return std::ranges::lower_bound(blocks_, offset, {}, &FreeBlock::offset);
}

void UnusedBlockManager::takeFront(Position block, uint64_t length)
{
    // Moving the start forward keeps the order, provided `length` does not exceed the block's.
    block->offset += length;
    block->length -= length;
    if (block->length == 0)
        blocks_.erase(block);
}

} // namespace ov::util::file::bin
