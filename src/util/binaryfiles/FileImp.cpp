/*
 * Creates, lists, fills and removes the channels of one component file. Whatever would write
 * checks for a read-only file first and then goes to `file_`. New bytes are offered to
 * `freeBlocks_` before the file is made longer, and removed channels give their bytes back to it.
 * Channels stay in `channels_` even after removal, so a slot number keeps its meaning.
 */
#include "util/binaryfiles/FileImp.h"

#include "util/binaryfiles/FileBlockRead.h"
#include "util/file/Create.h"

namespace ov::util::file::bin {

IntrusivePtr<IFile> createBinFile(const StringBase& name, ByteOrder defaultByteOrder, bool exists, bool readOnly)
{
    return FileImp::create(FileBase(name, exists, readOnly), defaultByteOrder);
}

IntrusivePtr<IFile> createBinFile(IFileIO* io, ByteOrder defaultByteOrder, bool readOnly)
{
    return FileImp::create(FileBase(io, readOnly), defaultByteOrder);
}

IntrusivePtr<FileImp> FileImp::create(FileBase file, ByteOrder defaultByteOrder)
{
    return createOrThrow<FileImp>(u"Unable to create instance of ov::util::bin::File!", std::move(file),
                                  defaultByteOrder);
}

IChannel& FileImp::addChannel(const ChannelDescriptor& descriptor)
{
    // The offsets in a descriptor mean nothing in another file, so the name is checked before the
    // layout is taken.
    if (descriptor.fileName.view() != name().view())
        throw Exception(ErrorCode::ForeignChannel, u"Channel does not belong to this file!");
    return enlist(descriptor, u"Insufficient memory!");
}

IChannel& FileImp::createChannelWithValues(BinType datatype, uint64_t count, const void* data, ByteOrder byteOrder)
{
    IChannel& channel = createChannel(datatype, byteOrder);
    channel.write(datatype, 0, count, data);
    return channel;
}

IChannel& FileImp::createChannel(BinType datatype, ByteOrder byteOrder)
{
    requireWritable(readOnly());
    // The count is 0, so the channel claims no bytes and its start has no meaning until values are
    // placed.
    return enlist(ChannelDescriptor(name(), datatype, 0, 0, 0, 0, byteOrder), u"Insufficent memory");
}

void FileImp::flush()
{
    requireWritable(readOnly());
    file_.flush();
}

FileStatistics FileImp::statistics() const
{
    // Only these counters are reset by `resetStatistics`. The block figures below are worked out
    // anew from the current state with each call.
    FileStatistics result = counters_;
    result.freeBlockCount = freeBlocks_.blockCount();
    // `removeChannel` leaves the layout of block-mode channels in place, so `isBlockMode` can
    // still pick them out here.
    for (const auto& channel : channels_) {
        if (channel->isDeleted() && isBlockMode(channel->getDescriptor()))
            ++result.removedBlockChannelCount;
    }
    const FreeBlockStatistics lengths = freeBlocks_.statistics();
    result.smallestFreeBlock = lengths.smallest;
    result.largestFreeBlock = lengths.largest;
    result.averageFreeBlock = lengths.average;
    return result;
}

void FileImp::readBlocked(const ChannelDescriptor& descriptor, uint64_t first, uint64_t count, void* buffer)
{
    readBlockValues(descriptor, file_.io(), first, count, buffer);
}

void FileImp::writeAt(uint64_t position, uint64_t length, const void* data)
{
    requireWritable(readOnly());
    file_.writeAt(position, length, data);
}

void FileImp::fillRange(uint64_t position, uint64_t length, uint8_t value)
{
    requireWritable(readOnly());
    file_.fill(position, length, value);
}

uint64_t FileImp::placeValues(uint64_t length, const void* data)
{
    requireWritable(readOnly());
    // The gap must take the whole length. If 40 bytes get a gap at 200, they are written there and
    // 200 is the answer; without a gap they are appended.
    const std::optional<uint64_t> gap = freeBlocks_.allocate(length);
    if (!gap)
        return file_.append(length, data);
    ++counters_.allocationsFromFreeList;
    file_.writeAt(*gap, length, data);
    return *gap;
}

void FileImp::removeChannel(ChannelImp& channel)
{
    requireWritable(readOnly());
    // Its blocks may hold the values of other channels too.
    if (isBlockMode(channel.getDescriptor()))
        return;
    // Goes by capacity, so the reserve is freed too: 10 values of 8 bytes with room for 15 give
    // back 120 bytes, not 80. The layout is needed for this and may only be forgotten afterwards.
    releaseRange(channel.start(), channel.bytesOf(channel.capacity()));
    channel.forgetLayout();
}

ChannelImp& FileImp::enlist(const ChannelDescriptor& descriptor, const char16_t* outOfMemory)
{
    // The size before the insertion is the slot the channel will take, 0 for the first, and
    // `channelAt` relies on that.
    channels_.push_back(createOrThrow<ChannelImp>(outOfMemory, *this, channels_.size(), descriptor));
    return *channels_.back();
}

} // namespace ov::util::file::bin
