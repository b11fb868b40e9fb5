#pragma once

#include "util/binaryfiles/ChannelDescriptor.h"

namespace ov::util::file::bin {

class IFile;

/// One sequence of values in a component file. Its file owns it, and it must not be used once the file is gone.
///
/// Positions count values from 0. Every failure throws `Exception`. Only a contiguous channel of fixed size in a
/// writable file can be changed.
class IChannel {
public:
    /// The values gained by growing are unspecified until they are written.
    virtual void setCount(uint64_t count) = 0;
    /// The declared count, which a damaged file may not hold.
    virtual uint64_t getCount() const = 0;
    /// How many of the declared values, from the first on, the file really holds. Size buffers by this: it is never
    /// more than the file has bytes.
    virtual uint64_t getStoredCount() const = 0;
    virtual bool isDeleted() const = 0;
    virtual void remove() = 0;
    /// Reads straight into `buffer`, in the machine's byte order, and answers the number of values: fewer than `count`
    /// at the end of the channel. A value that the file does not hold is an error, and so is any other type than the
    /// channel's own.
    virtual uint64_t read(BinType datatype, uint64_t start, uint64_t count, void* buffer) = 0;
    /// Grows the channel as needed. An empty channel must be written from 0.
    virtual void write(BinType datatype, uint64_t start, uint64_t count, const void* data) = 0;
    virtual IFile& getFile() const = 0;
    virtual const ChannelDescriptor& getDescriptor() const = 0;
    /// Sets every byte of the capacity.
    virtual void fill(uint8_t value) = 0;
    /// The two objects exchange the channels they stand for, and with them their owners. No value moves.
    virtual void swap(IChannel& other) = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t AddRef() = 0;

protected:
    ~IChannel() = default;
};

} // namespace ov::util::file::bin
