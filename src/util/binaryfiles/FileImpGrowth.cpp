/*
 * Gives channels more room, by growing them where they are or by moving them into a free block or
 * to the end of the file. `targetCapacity` decides how much to reserve, and the two cheaper ways
 * answer false when there is no room, so that the caller can try the next. A move copies the
 * values first; only then does `settle` free the old range and point the channel at the new one.
 * `appendChannel` shares the copying but leaves its source where it was.
 */
#include "util/binaryfiles/FileImp.h"
#include "util/binaryfiles/Layout.h"

namespace ov::util::file::bin {
namespace {

constexpr double kHighestMultiplier = 1.5;
constexpr double kMultiplierStep = 0.05;
/// No file has room for this many values, and it still converts to an integer.
constexpr double kCapacityBeyondAnyFile = 0x1p63;
constexpr uint8_t kReserveByte = 0xFF;

void requireRoomFor(const IChannel& channel, uint64_t count)
{
    if (count < channel.getCount())
        throw Exception(ErrorCode::OutOfRange, u"Size must be greater or equal to append a channel!");
}

} // namespace

double FileImp::growthFactor()
{
    if (!adaptive_)
        return growthFactor_;
    // The multiplier climbs from 0.8 in steps of 0.05 and starts over once it is above 1.5. With a
    // factor of 2 the first answers are 1.6 and 1.7; with 1.2 the first product is 0.96, which is
    // raised to 1. Each call takes a step, even a mere query.
    if (adaptiveMultiplier_ > kHighestMultiplier)
        adaptiveMultiplier_ = kLowestMultiplier;
    const double factor = growthFactor_ * adaptiveMultiplier_;
    adaptiveMultiplier_ += kMultiplierStep;
    return std::max(1.0, factor);
}

void FileImp::setGrowthFactor(double factor, bool adaptive)
{
    // A factor below 1 would ask for less room than the channel already uses.
    growthFactor_ = std::max(1.0, factor);
    adaptive_ = adaptive;
}

IChannel& FileImp::appendChannel(IChannel& channel, uint64_t count)
{
    requireWritable(readOnly());
    requireRoomFor(channel, count);
    const uint64_t start = copyToEnd(channel, targetCapacity(channel.getCount(), count));
    const ChannelDescriptor& source = channel.getDescriptor();
    // The copy is in the file by now, so the new channel only has to be enlisted with its start.
    return addChannel(ChannelDescriptor(name(), source.datatype, count, 0, start, 0, source.byteOrder));
}

uint64_t FileImp::targetCapacity(uint64_t count, uint64_t needed)
{
    // The factor applies to the present count, not to the one asked for: 100 values at 1.5 give
    // 150 when 120 are needed, but 200 when 200 are. The limit comes before the conversion,
    // because a double too large for the integer type has no defined result.
    const double wanted = std::min(kCapacityBeyondAnyFile, growthFactor() * static_cast<double>(count));
    return std::max(needed, static_cast<uint64_t>(wanted));
}

bool FileImp::growInPlace(ChannelImp& channel, uint64_t count)
{
    requireWritable(readOnly());
    // Comes before `requireChangeable`, so asking for the present count succeeds on a channel that
    // cannot be changed.
    if (count == channel.count())
        return true;
    channel.requireChangeable();
    const uint64_t capacity = channel.capacity();
    // Covers shrinking as well. The capacity stays, so the channel can grow back without a search.
    if (count <= capacity) {
        channel.place(channel.start(), count, capacity);
        return true;
    }
    if (count < channel.count())
        throw Exception(ErrorCode::OutOfRange, u"method is only used to increase channel size!");

    const uint64_t end = channel.start() + channel.bytesOf(capacity);
    const uint64_t target = targetCapacity(channel.count(), count);
    // Asks for what is needed and, if possible, for the full reserve. From 100 values without
    // reserve to 120 at factor 1.5, that is 20 to 50 more; a grant of 35 makes the capacity 135.
    if (const auto granted = freeBlocks_.growAt(end, count - capacity, target - capacity, channel.bytesOf(1))) {
        ++counters_.growthsIntoFreeBlock;
        channel.place(channel.start(), count, capacity + *granted);
        return true;
    }
    // Only a channel whose room ends with the file can be extended there.
    if (end != size())
        return false;
    ++counters_.growthsAtEnd;
    // No reserve is added, as the channel still ends the file and can be extended again. The bytes
    // exist before the channel claims them.
    file_.appendZeros(channel.bytesOf(count - capacity));
    channel.place(channel.start(), count, count);
    return true;
}

bool FileImp::relocateToFreeBlock(ChannelImp& channel, uint64_t count)
{
    requireWritable(readOnly());
    if (isBlockMode(channel.getDescriptor()))
        return false;
    requireRoomFor(channel, count);
    channel.requireChangeable();
    const uint64_t capacity = targetCapacity(channel.count(), count);
    // Unlike `growAt`, this takes no partial grant: the full target capacity must fit into one
    // gap.
    const std::optional<uint64_t> gap = freeBlocks_.allocate(channel.bytesOf(capacity));
    if (!gap)
        return false;
    ++counters_.allocationsFromFreeList;
    moveChannelData(channel, *gap);
    settle(channel, *gap, count, capacity);
    return true;
}

void FileImp::relocateToEnd(ChannelImp& channel, uint64_t count)
{
    requireWritable(readOnly());
    channel.requireContiguous();
    requireRoomFor(channel, count);
    channel.requireChangeable();
    ++counters_.movesToEnd;
    const uint64_t capacity = targetCapacity(channel.count(), count);
    settle(channel, copyToEnd(channel, capacity), count, capacity);
}

/// The last step of a move: until here the old values were still in place.
void FileImp::settle(ChannelImp& channel, uint64_t start, uint64_t count, uint64_t capacity)
{
    releaseRange(channel.start(), channel.bytesOf(channel.capacity()));
    channel.place(start, count, capacity);
}

uint64_t FileImp::copyToEnd(const IChannel& channel, uint64_t capacity)
{
    const uint64_t start = size();
    // Worked out before the copy, so that an overflow is reported while the file is still
    // unchanged.
    const uint64_t end = checkedSum(start, checkedProduct(capacity, getValueSize(channel.getDescriptor().datatype)));
    moveChannelData(channel, start);
    // Fills what the source's own capacity did not cover. From 100 to 150 values of 8 bytes at
    // 1000, the copy ends at 1800 and the fill runs to 2200.
    if (size() < end)
        file_.fill(size(), end - size(), kReserveByte);
    return start;
}

void FileImp::moveChannelData(const IChannel& channel, uint64_t to)
{
    const ChannelDescriptor& source = channel.getDescriptor();
    if (isBlockMode(source) || !source.fixedSize)
        throw Exception(ErrorCode::NotProvided, u"Writing on block mode is not implemented!");
    if (&channel.getFile() != this)
        throw Exception(ErrorCode::NotProvided, u"Not implemented!");
    const uint64_t length = source.capacity * getValueSize(source.datatype);
    // Both ranges exclude their end, so they may touch: 80 bytes at 100 can go to 180 but not to
    // 179. An empty range never overlaps.
    if (to < source.startOffset + length && source.startOffset < to + length)
        throw Exception(ErrorCode::BadPosition, u"Channels are overlapping!");
    file_.copy(source.startOffset, length, to);
}

} // namespace ov::util::file::bin
