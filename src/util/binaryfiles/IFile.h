#pragma once

#include "util/binaryfiles/IChannel.h"
#include "util/file/IFileIO.h"

namespace ov::platform {
class ReplacementSet;
}

namespace ov::util::file::bin {

struct FileStatistics {
    uint32_t freeBlockCount = 0;
    /// Removed block-mode channels, whose bytes stay taken until the file is packed.
    uint32_t removedBlockChannelCount = 0;
    uint64_t smallestFreeBlock = 0;
    uint64_t largestFreeBlock = 0;
    uint64_t averageFreeBlock = 0;
    uint64_t allocationsFromFreeList = 0;
    uint64_t growthsIntoFreeBlock = 0;
    uint64_t growthsAtEnd = 0;
    uint64_t movesToEnd = 0;
    uint64_t gapsRegistered = 0;

    bool operator==(const FileStatistics&) const = default;
};

/// A component file: the raw values of any number of channels, with no header and no directory.
///
/// The channels it answers are lent. Every failure throws `Exception`; a read-only file refuses whatever would write,
/// `flush` too. Nothing is buffered.
class IFile {
public:
    /// A channel on values that are in the file already. The descriptor must name this file. A layout that is negative,
    /// ends beyond 63 bits or has blocks without values is refused as `OutOfRange`.
    virtual IChannel& addChannel(const ChannelDescriptor& descriptor) = 0;
    /// The values go into the first gap that takes them, or else at the end.
    virtual IChannel& createChannelWithValues(BinType datatype, uint64_t count, const void* data,
                                              ByteOrder byteOrder) = 0;
    virtual IChannel& createChannel(BinType datatype, ByteOrder byteOrder) = 0;
    /// A copy, at the end of the file, of one of its channels; `count` must not be below that channel's.
    virtual IChannel& appendChannel(IChannel& channel, uint64_t count) = 0;
    IChannel& appendChannel(IChannel& channel) { return appendChannel(channel, channel.getCount()); }
    /// Rewrites the file without gaps when `fragmentationPercent` exceeds the threshold. Whatever fails, the
    /// descriptors match the file afterwards.
    virtual void defragment(uint16_t threshold) = 0;
    virtual const StringBase& name() const = 0;
    virtual void flush() = 0;
    /// Unlike the last release, this reports a failure. The next use opens the file again.
    virtual void close() = 0;
    /// The share of bytes that hold no value: 0 only when there is none, 100 only when that is all of them.
    virtual int16_t fragmentationPercent() const = 0;
    bool isSupportedDatatype(BinType datatype) const { return bin::isSupportedDatatype(datatype); }
    virtual bool readOnly() const = 0;
    virtual uint64_t size() const = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t AddRef() = 0;
    /// A channel that grows reserves this multiple of its count. An adaptive factor steps through a cycle with every
    /// call, so that channels which grow in turn do not all move at once.
    virtual double growthFactor() = 0;
    virtual void setGrowthFactor(double factor, bool adaptive) = 0;
    virtual void resetStatistics() = 0;
    virtual FileStatistics statistics() const = 0;
    /// Takes every byte that holds no channel's value as free, reserves included.
    virtual void rebuildFreeBlocks() = 0;

protected:
    ~IFile() = default;
};

/// Opens the file at once. Unless `exists`, a writable file is created or emptied.
IntrusivePtr<IFile> createBinFile(const StringBase& name, ByteOrder defaultByteOrder, bool exists, bool readOnly);
IntrusivePtr<IFile> createBinFile(IFileIO* io, ByteOrder defaultByteOrder, bool readOnly);

/// An empty, writable file that becomes `target` when the set is committed, together with the document that describes
/// it. Until then the old file is untouched and the new one has a temporary name. Close it before the commit.
IntrusivePtr<IFile> createCompanionFile(platform::ReplacementSet& replacements, const StringBase& target,
                                        ByteOrder defaultByteOrder);

} // namespace ov::util::file::bin
