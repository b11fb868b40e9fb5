#pragma once

#include "util/binaryfiles/OpenFileLimit.h"
#include "util/file/ByteBuffer.h"

#include <algorithm>
#include <memory>

namespace ov::util::file::bin {

/// The disk file under a component file, and its size as far as it is in use.
class FileBase {
public:
    FileBase(const StringBase& name, bool exists, bool readOnly, std::shared_ptr<OpenFileLimit> limit = nullptr);
    FileBase(IFileIO* io, bool readOnly);

    const StringBase& fileName() const { return io_->fileName(); }
    bool readOnly() const noexcept { return readOnly_; }
    uint64_t size() const noexcept { return size_; }
    /// The file on disk keeps its length.
    void setSize(uint64_t size) noexcept { size_ = size; }
    /// A write must go through this class to count towards the size.
    IFileIO& io();

    void readAt(uint64_t position, uint64_t length, void* buffer) { io().readAt(position, length, buffer); }
    // The position lasts only while the file stays open, which under a limit means until another one is used.
    void seek(uint64_t position) { io().seek(position); }
    void read(uint64_t length, void* buffer) { io().read(length, buffer); }
    uint8_t readByte();

    void writeAt(uint64_t position, uint64_t length, const void* data);
    void fill(uint64_t position, uint64_t length, uint8_t value);
    /// These two answer where the bytes start.
    uint64_t append(uint64_t length, const void* data);
    uint64_t appendZeros(uint64_t length);
    /// The ranges must not overlap.
    void copy(uint64_t from, uint64_t length, uint64_t to);

    /// Hands the range to `consume(length, data)` through one buffer of bounded size.
    template <class Consumer>
    void readInPieces(uint64_t from, uint64_t length, Consumer consume)
    {
        const ByteBuffer buffer(true, static_cast<uint32_t>(std::min(length, io_->maxChunk())));
        for (uint64_t done = 0; done < length; done += buffer.size()) {
            const uint64_t piece = std::min<uint64_t>(buffer.size(), length - done);
            readAt(from + done, piece, buffer.data());
            consume(piece, buffer.data());
        }
    }

    void flush();
    /// The size is kept, and the next use opens the file again.
    void close();
    /// Turns to the file that has the name now.
    void reopen();
    void closeAndRemove();

private:
    void noteWritten(uint64_t position, uint64_t length) noexcept;

    IntrusivePtr<IFileIO> io_;
    std::shared_ptr<OpenFileLimit> limit_;
    uint64_t size_ = 0;
    bool readOnly_;
};

/// Throws the failure of a changing operation on a read-only file or group.
void requireWritable(bool readOnly);

} // namespace ov::util::file::bin
