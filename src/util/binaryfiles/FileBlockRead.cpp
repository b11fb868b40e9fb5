#include "util/binaryfiles/FileBlockRead.h"

#include "util/binaryfiles/Layout.h"
#include "util/file/ByteBuffer.h"

#include <algorithm>
#include <cstring>

namespace ov::util::file::bin {
namespace {

/// Small enough that the values are picked out while the window is still in the processor's cache.
constexpr uint64_t kWindowSize = 256 * 1024;
/// Reading this many bytes in vain costs about as much as one more system call.
constexpr uint64_t kBytesWorthOneCall = 8 * 1024;

/// `count` pieces, each a step behind the one before.
struct Pieces {
    uint8_t* to;
    uint64_t toStep;
    const uint8_t* from;
    uint64_t fromStep;
    uint64_t count;
};

/// With a `std::integral_constant` for the size, each copy is a single move.
template <class Size>
void copyEach(Pieces pieces, Size size)
{
    for (uint64_t i = 0; i < pieces.count; ++i)
        std::memcpy(pieces.to + i * pieces.toStep, pieces.from + i * pieces.fromStep, size);
}

void copyPieces(Pieces pieces, uint64_t size)
{
    switch (size) {
    case sizeof(uint8_t):
        return copyEach(pieces, std::integral_constant<size_t, sizeof(uint8_t)>());
    case sizeof(uint16_t):
        return copyEach(pieces, std::integral_constant<size_t, sizeof(uint16_t)>());
    case sizeof(uint32_t):
        return copyEach(pieces, std::integral_constant<size_t, sizeof(uint32_t)>());
    case sizeof(uint64_t):
        return copyEach(pieces, std::integral_constant<size_t, sizeof(uint64_t)>());
    default:
        return copyEach(pieces, size);
    }
}

/// Reads onward from one value. A run is a stretch of values that follow each other in the file.
class BlockReader {
public:
    BlockReader(const Layout& layout, IFileIO& io, uint64_t first, void* out)
        : layout_(layout), io_(io), next_(first), out_(static_cast<uint8_t*>(out)),
          runsPerBlock_(layout.isScattered() ? layout.valuesPerBlock() : 1),
          valuesPerRun_(layout.valuesPerBlock() / runsPerBlock_)
    {}

    /// One call for each run, straight into the caller's memory.
    void readRuns(uint64_t count)
    {
        while (count != 0) {
            const uint64_t values = std::min(count, valuesPerRun_ - next_ % valuesPerRun_);
            io_.readAt(layout_.positionOf(next_), values * layout_.valueSize(), out_);
            advance(values);
            count -= values;
        }
    }

    /// Starts at the first value of a block.
    void readBlocks(uint64_t blocks)
    {
        const uint64_t blocksPerWindow = std::min(blocks, std::max<uint64_t>(kWindowSize / layout_.blockSize(), 1));
        if (blocks == 0 || !windowPays(blocksPerWindow))
            return readRuns(blocks * layout_.valuesPerBlock());

        const ByteBuffer window(false, static_cast<uint32_t>(extentOf(blocksPerWindow)));
        for (uint64_t done = 0; done < blocks; done += blocksPerWindow)
            readWindow(window.data(), std::min(blocksPerWindow, blocks - done));
    }

private:
    uint64_t extentOf(uint64_t blocks) const { return (blocks - 1) * layout_.blockSize() + layout_.spanSize(); }

    bool windowPays(uint64_t blocks) const
    {
        const uint64_t extent = extentOf(blocks);
        return extent <= io_.maxChunk() && extent <= blocks * runsPerBlock_ * kBytesWorthOneCall;
    }

    void readWindow(uint8_t* window, uint64_t blocks)
    {
        io_.readAt(layout_.spanStart(next_ / layout_.valuesPerBlock()), extentOf(blocks), window);
        const uint64_t runSize = valuesPerRun_ * layout_.valueSize();
        for (uint64_t run = 0; run < runsPerBlock_; ++run) {
            copyPieces({.to = out_ + run * runSize,
                        .toStep = runsPerBlock_ * runSize,
                        .from = window + layout_.offsetInSpan(run),
                        .fromStep = layout_.blockSize(),
                        .count = blocks},
                       runSize);
        }
        advance(blocks * layout_.valuesPerBlock());
    }

    void advance(uint64_t values)
    {
        next_ += values;
        out_ += values * layout_.valueSize();
    }

    const Layout& layout_;
    IFileIO& io_;
    uint64_t next_;
    uint8_t* out_;
    uint64_t runsPerBlock_;
    uint64_t valuesPerRun_;
};

} // namespace

void readBlockValues(const ChannelDescriptor& descriptor, IFileIO& io, uint64_t first, uint64_t count, void* out)
{
    const Layout layout(descriptor, checkedSum(first, count));
    const uint64_t perBlock = layout.valuesPerBlock();
    const uint64_t head = std::min(count, (perBlock - first % perBlock) % perBlock);

    BlockReader reader(layout, io, first, out);
    reader.readRuns(head);
    reader.readBlocks((count - head) / perBlock);
    reader.readRuns((count - head) % perBlock);
}

} // namespace ov::util::file::bin
