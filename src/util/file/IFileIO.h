#pragma once

#include "qkt/IntrusivePtr.h"
#include "util/file/Exception.h"

#include <cstdint>

namespace ov::util::file {

/// A random-access file. Every failure throws `Exception`.
///
/// An operation on the data opens a closed file first, and a writable one is created when missing. Read-only objects
/// share their file with each other; a writable one shares it with nobody.
class IFileIO {
public:
    /// Does nothing when already open. Unless `exists`, a writable file is created or emptied.
    virtual void open(bool exists) = 0;
    /// Closes and deletes the file.
    virtual void remove() = 0;
    /// The file counts as closed even when this throws. The last `Release` closes too, but reports no error.
    virtual void close() = 0;
    /// Returns when the data is on the disk.
    virtual void flush() = 0;
    virtual void seek(uint64_t position) = 0;
    virtual void writeByteAt(uint64_t position, uint8_t value) = 0;
    virtual uint8_t readByteAt(uint64_t position) = 0;
    virtual void fill(uint64_t position, uint64_t count, uint8_t value) = 0;
    /// `write`, `read` and their `At` forms move exactly `count` bytes, answer that, and leave the position behind
    /// them.
    virtual uint64_t write(uint64_t count, const void* data) = 0;
    virtual uint64_t writeAt(uint64_t position, uint64_t count, const void* data) = 0;
    virtual uint64_t readAt(uint64_t position, uint64_t count, void* buffer) = 0;
    /// Answers fewer bytes than asked only at the end of the file.
    virtual uint64_t readSome(uint64_t count, void* buffer) = 0;
    virtual uint64_t read(uint64_t count, void* buffer) = 0;
    virtual uint64_t size() = 0;
    virtual const StringBase& fileName() const = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t AddRef() = 0;
    /// The largest work buffer that a caller should set aside for one transfer.
    virtual uint64_t maxChunk() const = 0;
    /// Grows or truncates, and leaves the position at the new end.
    virtual void resize(uint64_t newSize) = 0;

protected:
    ~IFileIO() = default;
};

/// Does not touch the disk.
IntrusivePtr<IFileIO> createFileIO(const StringBase& name, bool readOnly);

} // namespace ov::util::file
