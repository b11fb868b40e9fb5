#pragma once

#include "util/binaryfiles/ChannelImp.h"
#include "util/binaryfiles/FileBase.h"
#include "util/binaryfiles/IFile.h"
#include "util/binaryfiles/UnusedBlockManager.h"

namespace ov::util::file::bin {

/// A single component file. It decides where its channels lie.
class FileImp final : public qkt::RefCounted<IFile> {
public:
    FileImp(FileBase file, ByteOrder defaultByteOrder) : file_(std::move(file)), defaultByteOrder_(defaultByteOrder) {}
    static IntrusivePtr<FileImp> create(FileBase file, ByteOrder defaultByteOrder);

    IChannel& addChannel(const ChannelDescriptor& descriptor) override;
    IChannel& createChannelWithValues(BinType datatype, uint64_t count, const void* data, ByteOrder byteOrder) override;
    IChannel& createChannel(BinType datatype, ByteOrder byteOrder) override;
    using IFile::appendChannel;
    IChannel& appendChannel(IChannel& channel, uint64_t count) override;
    void defragment(uint16_t threshold) override;
    const StringBase& name() const override { return file_.fileName(); }
    void flush() override;
    void close() override { file_.close(); }
    int16_t fragmentationPercent() const override;
    bool readOnly() const override { return file_.readOnly(); }
    uint64_t size() const override { return file_.size(); }
    double growthFactor() override;
    void setGrowthFactor(double factor, bool adaptive) override;
    void resetStatistics() override { counters_ = {}; }
    FileStatistics statistics() const override;
    void rebuildFreeBlocks() override;

    /// Closes the gaps without a second file; the file on disk keeps its length. It stops with an error at a channel
    /// that would have to move by less than its own length, and no value is lost by that.
    void compactInPlace();
    const UnusedBlockManager& freeBlocks() const noexcept { return freeBlocks_; }

    // What the channels call. A read-only file refuses whatever would write.
    ByteOrder defaultByteOrder() const noexcept { return defaultByteOrder_; }
    void readAt(uint64_t position, uint64_t length, void* buffer) { file_.readAt(position, length, buffer); }
    void readBlocked(const ChannelDescriptor& descriptor, uint64_t first, uint64_t count, void* buffer);
    void writeAt(uint64_t position, uint64_t length, const void* data);
    void fillRange(uint64_t position, uint64_t length, uint8_t value);
    void releaseRange(uint64_t position, uint64_t length) { freeBlocks_.release(position, length); }
    /// Answers where the bytes went.
    uint64_t placeValues(uint64_t length, const void* data);
    void removeChannel(ChannelImp& channel);
    IntrusivePtr<ChannelImp>& channelAt(size_t slot) { return channels_[slot]; }

    // The ways to give a channel `count` values, cheapest first. The first two answer whether there was room.
    bool growInPlace(ChannelImp& channel, uint64_t count);
    bool relocateToFreeBlock(ChannelImp& channel, uint64_t count);
    void relocateToEnd(ChannelImp& channel, uint64_t count);

private:
    using ChannelList = std::vector<ChannelImp*>;

    static constexpr double kLowestMultiplier = 0.8;

    ChannelImp& enlist(const ChannelDescriptor& descriptor, const char16_t* outOfMemory);

    uint64_t targetCapacity(uint64_t count, uint64_t needed);
    void settle(ChannelImp& channel, uint64_t start, uint64_t count, uint64_t capacity);
    uint64_t copyToEnd(const IChannel& channel, uint64_t capacity);
    void moveChannelData(const IChannel& channel, uint64_t to);

    ChannelList liveChannelsByStart() const;
    void forgetRemovedChannels() noexcept;

    FileBase file_;
    ByteOrder defaultByteOrder_;
    /// Removed channels stay here, because callers may still hold them.
    std::vector<IntrusivePtr<ChannelImp>> channels_;
    UnusedBlockManager freeBlocks_;
    FileStatistics counters_;
    double growthFactor_ = 1.0;
    double adaptiveMultiplier_ = kLowestMultiplier;
    bool adaptive_ = false;
};

} // namespace ov::util::file::bin
