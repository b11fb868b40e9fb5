#pragma once

#include "platform/File.h"
#include "qkt/IntrusivePtr.h"
#include "util/file/Exception.h"

#include <cstdint>

namespace ov::util::file {

class IFileIO_Stream_Read {
public:
    /// Answers the number of bytes read: fewer than asked only at the end, and 0 from then on.
    virtual uint64_t read(uint32_t count, void* buffer) = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t AddRef() = 0;

protected:
    ~IFileIO_Stream_Read() = default;
};

class IFileIO_Stream_Writer {
public:
    /// Writes all `count` bytes and answers that.
    virtual uint64_t write(uint64_t count, const void* data) = 0;
    /// Writes out what is held back and completes the content; nothing may be written afterwards. The last `Release`
    /// does the same, but cannot report a failure.
    virtual void finish() = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t AddRef() = 0;

protected:
    ~IFileIO_Stream_Writer() = default;
};

class IFileIO_Stream_Handle {
public:
    /// The stream's open file, for direct use.
    virtual platform::FileHandle getHandle() = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t AddRef() = 0;

protected:
    ~IFileIO_Stream_Handle() = default;
};

/// A sequential file that lends out one reader, writer or handle at a time. What is lent keeps the stream alive and
/// is handed back by releasing it. Opening, sharing and failures are those of `IFileIO`.
class IFileIO_Stream {
public:
    virtual void open(bool exists) = 0;
    virtual void close() = 0;
    virtual uint64_t size() = 0;
    virtual const StringBase& fileName() const = 0;
    virtual IntrusivePtr<IFileIO_Stream_Read> getReader(uint64_t position) = 0;
    virtual IntrusivePtr<IFileIO_Stream_Writer> getWriter(uint64_t position) = 0;
    virtual IntrusivePtr<IFileIO_Stream_Handle> getReadHandle(uint64_t position) = 0;
    virtual IntrusivePtr<IFileIO_Stream_Handle> getWriteHandle(uint64_t position) = 0;
    /// Refused while anything is lent.
    virtual void resize(uint64_t newSize) = 0;
    /// Returns when the data is on the disk.
    virtual void flush() = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t AddRef() = 0;

protected:
    ~IFileIO_Stream() = default;
};

/// Does not touch the disk.
IntrusivePtr<IFileIO_Stream> createFileIOStream(const StringBase& name, bool readOnly);

} // namespace ov::util::file
