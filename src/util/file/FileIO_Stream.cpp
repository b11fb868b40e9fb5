#include "qkt/RefCounted.h"
#include "util/file/Create.h"
#include "util/file/IFileIO_Stream.h"
#include "util/file/LazyFile.h"

namespace ov::util::file {
namespace {

class FileWin32IO_Stream final : public qkt::RefCounted<IFileIO_Stream> {
public:
    FileWin32IO_Stream(const StringBase& name, bool readOnly) : file_(name, readOnly) {}

    void open(bool exists) override { file_.open(exists); }
    void close() override { file_.close(); }
    void flush() override { file_.flush(); }
    uint64_t size() override { return file_.size(); }
    const StringBase& fileName() const override { return file_.name(); }
    IntrusivePtr<IFileIO_Stream_Read> getReader(uint64_t position) override;
    IntrusivePtr<IFileIO_Stream_Writer> getWriter(uint64_t position) override;
    IntrusivePtr<IFileIO_Stream_Handle> getReadHandle(uint64_t position) override;
    IntrusivePtr<IFileIO_Stream_Handle> getWriteHandle(uint64_t position) override;
    void resize(uint64_t newSize) override;

private:
    template <class Interface>
    friend class FileIO_Stream_Base;

    template <class Borrower>
    IntrusivePtr<Borrower> lend(uint64_t position, platform::Access access);

    LazyFile file_;
    bool streamInUse_ = false;
};

/// Keeps the stream alive, and in use, for as long as it lives itself.
template <class Interface>
class FileIO_Stream_Base : public qkt::RefCounted<Interface> {
public:
    explicit FileIO_Stream_Base(FileWin32IO_Stream& stream) : stream_(IntrusivePtr<FileWin32IO_Stream>::Share(&stream))
    {
        stream_->streamInUse_ = true;
    }
    ~FileIO_Stream_Base() override { stream_->streamInUse_ = false; }

protected:
    LazyFile& file() const { return stream_->file_; }

private:
    IntrusivePtr<FileWin32IO_Stream> stream_;
};

class FileIO_Stream_Read final : public FileIO_Stream_Base<IFileIO_Stream_Read> {
public:
    using FileIO_Stream_Base::FileIO_Stream_Base;
    uint64_t read(uint32_t count, void* buffer) override { return file().readSome(count, buffer); }
};

class FileIO_Stream_Writer final : public FileIO_Stream_Base<IFileIO_Stream_Writer> {
public:
    using FileIO_Stream_Base::FileIO_Stream_Base;
    uint64_t write(uint64_t count, const void* data) override { return file().write(count, data); }
    /// Nothing is held back.
    void finish() override {}
};

class FileIO_Stream_Handle final : public FileIO_Stream_Base<IFileIO_Stream_Handle> {
public:
    using FileIO_Stream_Base::FileIO_Stream_Base;
    platform::FileHandle getHandle() override { return file().handle(); }
};

template <class Borrower>
IntrusivePtr<Borrower> FileWin32IO_Stream::lend(uint64_t position, platform::Access access)
{
    if (streamInUse_)
        throw Exception(ErrorCode::InUse, u"Stream is in use! Clear the old interface before getting a new one!");
    if (access == platform::Access::Write && file_.readOnly())
        throw Exception(ErrorCode::InUse, u"File is opened write protected it can not be written!");
    file_.seek(position);
    return createOrThrow<Borrower>(u"Unable to create object because of memory problems!", *this);
}

IntrusivePtr<IFileIO_Stream_Read> FileWin32IO_Stream::getReader(uint64_t position)
{
    return lend<FileIO_Stream_Read>(position, platform::Access::Read);
}

IntrusivePtr<IFileIO_Stream_Writer> FileWin32IO_Stream::getWriter(uint64_t position)
{
    return lend<FileIO_Stream_Writer>(position, platform::Access::Write);
}

IntrusivePtr<IFileIO_Stream_Handle> FileWin32IO_Stream::getReadHandle(uint64_t position)
{
    return lend<FileIO_Stream_Handle>(position, platform::Access::Read);
}

IntrusivePtr<IFileIO_Stream_Handle> FileWin32IO_Stream::getWriteHandle(uint64_t position)
{
    return lend<FileIO_Stream_Handle>(position, platform::Access::Write);
}

void FileWin32IO_Stream::resize(uint64_t newSize)
{
    if (streamInUse_)
        throw Exception(ErrorCode::InUse, u"Stream is in use! File can not be resized while stream is in use!");
    if (file_.readOnly())
        throw Exception(ErrorCode::InUse, u"File is opened write protected it can not be resized!");
    file_.resize(newSize);
}

} // namespace

IntrusivePtr<IFileIO_Stream> createFileIOStream(const StringBase& name, bool readOnly)
{
    return createOrThrow<FileWin32IO_Stream>(u"Unable to create IFileIO interface!", name, readOnly);
}

} // namespace ov::util::file
