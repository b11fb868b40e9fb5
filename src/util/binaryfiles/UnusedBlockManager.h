#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ov::util::file::bin {

struct FreeBlock {
    uint64_t offset = 0;
    uint64_t length = 0;

    uint64_t end() const noexcept { return offset + length; }
    /// Takes in a range that touches the block, and answers whether it did. One that overlaps it throws `Exception`.
    bool tryMerge(FreeBlock range);
    bool operator==(const FreeBlock&) const = default;
};

/// Lengths in bytes; all 0 without blocks.
struct FreeBlockStatistics {
    uint64_t average = 0;
    uint64_t largest = 0;
    uint64_t smallest = 0;
};

/// Throws `Exception` unless the blocks are in order and none overlaps or touches the next.
void checkConsistency(std::span<const FreeBlock> blocks);

/// The byte ranges of one file that belong to no channel, in order and merged.
class UnusedBlockManager {
public:
    /// An empty range is ignored. One that is partly free already throws `Exception` and changes nothing.
    void release(uint64_t offset, uint64_t length);
    /// Takes the bytes from the first block that has them, and answers their offset.
    std::optional<uint64_t> allocate(uint64_t length);
    /// Takes room for at least `needMore` and at most `wantMore` values from the block that starts exactly at `end`,
    /// and answers for how many.
    std::optional<uint64_t> growAt(uint64_t end, uint64_t needMore, uint64_t wantMore, uint64_t valueSize);
    void clear() noexcept { blocks_.clear(); }

    std::span<const FreeBlock> blocks() const noexcept { return blocks_; }
    uint32_t blockCount() const noexcept { return static_cast<uint32_t>(blocks_.size()); }
    FreeBlockStatistics statistics() const noexcept;
    void checkConsistency() const { bin::checkConsistency(blocks_); }

private:
    using Position = std::vector<FreeBlock>::iterator;

    Position firstFrom(uint64_t offset);
    void takeFront(Position block, uint64_t length);

    std::vector<FreeBlock> blocks_;
};

} // namespace ov::util::file::bin
