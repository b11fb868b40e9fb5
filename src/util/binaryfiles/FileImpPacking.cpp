/*
 * Measures the bytes that hold no value and gets rid of them or makes them usable. All of it works
 * on the live channels in order of their start, and a reserve counts as unused. `defragment`
 * writes a packed copy and replaces the file, `compactInPlace` shifts values towards the front,
 * and `rebuildFreeBlocks` moves nothing but registers the gaps anew. The checks on the channels
 * run before any layout is changed.
 */
#include "util/binaryfiles/FileImp.h"
#include "util/binaryfiles/FileTemp.h"
#include "util/binaryfiles/Layout.h"

namespace ov::util::file::bin {
namespace {

constexpr int16_t kAllUnused = 100;

uint64_t usedBytes(const ChannelImp& channel)
{
    return channel.bytesOf(channel.count());
}

void requireChangeable(std::span<ChannelImp* const> channels)
{
    for (const ChannelImp* channel : channels)
        channel->requireChangeable();
}

/// The channels are in order. The start of an empty one means nothing, here and below.
void requireDisjoint(std::span<ChannelImp* const> channels)
{
    uint64_t previousEnd = 0;
    for (const ChannelImp* channel : channels) {
        if (channel->count() == 0)
            continue;
        if (channel->start() < previousEnd)
            throw Exception(ErrorCode::BadPosition, u"Blocks are overlapping!");
        previousEnd = channel->start() + usedBytes(*channel);
    }
}

void dropReserves(std::span<ChannelImp* const> channels)
{
    // From here on the reserves belong to nobody. If a channel kept its claim, it could grow into
    // bytes that were also handed out as free.
    for (ChannelImp* channel : channels)
        channel->place(channel->start(), channel->count(), channel->count());
}

} // namespace

int16_t FileImp::fragmentationPercent() const
{
    uint64_t used = 0;
    uint64_t previousEnd = 0;
    for (const ChannelImp* channel : liveChannelsByStart()) {
        if (channel->count() == 0)
            continue;
        const uint64_t end = channel->start() + usedBytes(*channel);
        if (end < previousEnd)
            throw Exception(ErrorCode::OutOfRange, u"Some Channels have overlapping data");
        previousEnd = end;
        used = checkedSum(used, usedBytes(*channel));
    }
    // Also catches an empty file, which would otherwise lead to a division by zero.
    if (used >= size())
        return 0;
    if (used == 0)
        return kAllUnused;
    const double percent = kAllUnused - static_cast<double>(used) / static_cast<double>(size()) * kAllUnused;
    // The conversion cuts off the fraction, so 999 used bytes of 1000 would give 0. The limits
    // keep 0 and 100 for the exact cases; 750 of 1000 give 25.
    return std::clamp<int16_t>(static_cast<int16_t>(percent), 1, kAllUnused - 1);
}

void FileImp::defragment(uint16_t threshold)
{
    requireWritable(readOnly());
    // A share equal to the threshold is left alone, so 0 packs as soon as there is any gap.
    if (fragmentationPercent() <= static_cast<int16_t>(threshold))
        return;
    const ChannelList live = liveChannelsByStart();
    requireChangeable(live);

    // A file that a writer holds cannot be replaced, even when that writer is us.
    file_.close();
    FileTemp packed(name());
    file_.io().open(true);
    for (const ChannelImp* channel : live) {
        file_.readInPieces(channel->start(), usedBytes(*channel),
                           [&packed](uint64_t length, const void* data) { packed.write(length, data); });
    }
    // Up to here the descriptors are untouched and still match the old file if something throws.
    packed.commit();

    // Repeats the order in which the values were written. Channels of 80 bytes at 0 and 40 bytes
    // at 200 end up at 0 and 80, and the size is 120.
    uint64_t position = 0;
    for (ChannelImp* channel : live) {
        channel->place(position, channel->count(), channel->count());
        position += usedBytes(*channel);
    }
    forgetRemovedChannels();
    freeBlocks_.clear();
    file_.setSize(position);
    // Comes last, so that the descriptors already match the packed file should opening it fail.
    file_.reopen();
}

void FileImp::rebuildFreeBlocks()
{
    requireWritable(readOnly());
    const ChannelList live = liveChannelsByStart();
    std::ranges::for_each(live, &ChannelImp::requireContiguous);
    requireChangeable(live);
    requireDisjoint(live);

    dropReserves(live);
    freeBlocks_.clear();
    uint64_t position = 0;
    for (const ChannelImp* channel : live) {
        if (channel->count() == 0)
            continue;
        // `requireDisjoint` has made sure that this difference cannot fall below zero. With values
        // at 0 to 80 and 120 to 200 in a file of 300 bytes, the gaps are 80 to 120 and 200 to 300.
        releaseRange(position, channel->start() - position);
        position = channel->start() + usedBytes(*channel);
    }
    // The last channel may declare more than the file holds, and then the subtraction would wrap
    // around.
    if (position < size())
        releaseRange(position, size() - position);
    counters_.gapsRegistered += freeBlocks_.blockCount();
}

void FileImp::compactInPlace()
{
    requireWritable(readOnly());
    const ChannelList live = liveChannelsByStart();
    requireChangeable(live);
    requireDisjoint(live);

    // Values are about to move into whatever counts as unused. Should a move fail, nothing may still claim that room.
    dropReserves(live);
    forgetRemovedChannels();
    freeBlocks_.clear();

    uint64_t position = 0;
    for (ChannelImp* channel : live) {
        // Going by ascending start, a channel only ever moves towards the front, into room already
        // vacated. 80 bytes at 100 can move to 0, but from 50 they would overlap themselves and
        // `moveChannelData` throws.
        if (channel->start() != position)
            moveChannelData(*channel, position);
        // Done after each move, so that an error at a later channel leaves the earlier ones with
        // their true positions.
        channel->place(position, channel->count(), channel->count());
        position += usedBytes(*channel);
    }
    file_.setSize(position);
}

FileImp::ChannelList FileImp::liveChannelsByStart() const
{
    ChannelList live;
    for (const auto& channel : channels_) {
        if (!channel->isDeleted())
            live.push_back(channel.get());
    }
    // Stable, so channels with the same start, such as empty ones, keep their order of creation.
    std::ranges::stable_sort(live, {}, &ChannelImp::start);
    return live;
}

void FileImp::forgetRemovedChannels() noexcept
{
    for (const auto& channel : channels_) {
        if (channel->isDeleted())
            channel->forgetLayout();
    }
}

} // namespace ov::util::file::bin
