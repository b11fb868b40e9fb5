/*
 * Wraps the disk file and keeps its own count of the bytes in use, which may be less than the
 * length on disk. Writes go to the file first and then raise that count, and appending starts at
 * it. With a limit on open files, each access through `io()` is admitted first.
 */
#include "util/binaryfiles/FileBase.h"

namespace ov::util::file::bin {

FileBase::FileBase(const StringBase& name, bool exists, bool readOnly, std::shared_ptr<OpenFileLimit> limit)
    : io_(createFileIO(name, readOnly)), limit_(std::move(limit)), readOnly_(readOnly)
{
    // Opens through `io()`, so that the file is admitted to the limit before it is opened.
    io().open(exists);
    size_ = io_->size();
}

FileBase::FileBase(IFileIO* io, bool readOnly) : io_(IntrusivePtr<IFileIO>::Share(io)), readOnly_(readOnly)
{
    if (!io)
        throw Exception(ErrorCode::InUse, u"FileIO invalid!");
    size_ = io->size();
}

IFileIO& FileBase::io()
{
    if (limit_)
        limit_->admit(*io_);
    return *io_;
}

uint8_t FileBase::readByte()
{
    uint8_t value = 0;
    read(sizeof value, &value);
    return value;
}

void FileBase::writeAt(uint64_t position, uint64_t length, const void* data)
{
    io().writeAt(position, length, data);
    noteWritten(position, length);
}

void FileBase::fill(uint64_t position, uint64_t length, uint8_t value)
{
    io().fill(position, length, value);
    noteWritten(position, length);
}

uint64_t FileBase::append(uint64_t length, const void* data)
{
    // Must be taken before the write, which moves `size_`.
    const uint64_t position = size_;
    writeAt(position, length, data);
    return position;
}

uint64_t FileBase::appendZeros(uint64_t length)
{
    const uint64_t position = size_;
    fill(position, length, 0);
    return position;
}

void FileBase::copy(uint64_t from, uint64_t length, uint64_t to)
{
    readInPieces(from, length, [&](uint64_t piece, const void* data) {
        // Goes through `writeAt`, so a copy beyond the end raises the size as well.
        writeAt(to, piece, data);
        to += piece;
    });
}

void FileBase::flush()
{
    if (!readOnly_)
        io().flush();
}

void FileBase::close()
{
    // Uses `io_` directly, since closing a file needs no admission.
    io_->close();
}

void FileBase::reopen()
{
    close();
    io().open(true);
    size_ = io_->size();
}

void FileBase::closeAndRemove()
{
    io_->remove();
    size_ = 0;
}

void FileBase::noteWritten(uint64_t position, uint64_t length) noexcept
{
    // With 100 bytes in use, writing 20 at 90 makes it 110, and 10 at 20 leaves it at 100. An
    // empty write changes nothing, even beyond the end.
    if (length != 0)
        size_ = std::max(size_, position + length);
}

void requireWritable(bool readOnly)
{
    if (readOnly)
        throw Exception(ErrorCode::WriteProtected, u"Tried to write to write protected file!");
}

} // namespace ov::util::file::bin
