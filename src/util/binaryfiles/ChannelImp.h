#pragma once

#include "qkt/RefCounted.h"
#include "util/binaryfiles/IChannel.h"

namespace ov::util::file::bin {

class FileImp;

class ChannelImp final : public qkt::RefCounted<IChannel> {
public:
    /// `slot` is where the file lists the channel.
    ChannelImp(FileImp& file, size_t slot, const ChannelDescriptor& descriptor);

    void setCount(uint64_t count) override;
    uint64_t getCount() const override;
    uint64_t getStoredCount() const override;
    bool isDeleted() const override { return deleted_; }
    void remove() override;
    uint64_t read(BinType datatype, uint64_t start, uint64_t count, void* buffer) override;
    void write(BinType datatype, uint64_t start, uint64_t count, const void* data) override;
    IFile& getFile() const override;
    const ChannelDescriptor& getDescriptor() const override { return descriptor_; }
    void fill(uint8_t value) override;
    void swap(IChannel& other) override;

    // What the file needs to place the channel.
    uint64_t start() const noexcept { return descriptor_.startOffset; }
    uint64_t count() const noexcept { return descriptor_.count; }
    uint64_t capacity() const noexcept { return descriptor_.capacity; }
    /// The size of that many values; throws when they would not fit into a file.
    uint64_t bytesOf(uint64_t values) const;
    /// Throws unless the channel can be written and moved.
    void requireChangeable() const;
    void requireContiguous() const;
    void place(uint64_t start, uint64_t count, uint64_t capacity) noexcept;
    void forgetLayout() noexcept { descriptor_.reset(); }

private:
    void requireNotDeleted() const;

    ChannelDescriptor descriptor_;
    FileImp* file_;
    size_t slot_;
    bool deleted_ = false;
};

} // namespace ov::util::file::bin
