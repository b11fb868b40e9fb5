/*
 * Opens a named file on first need and reports platform errors as `Exception`s. Everything but
 * closing and removing goes through `handle()` or `open`, and both lead to `openHandle`, the one
 * place that picks access, creation and lock. Opening failures get their text from `openFailure`,
 * the others mostly from `failingWith`.
 */
#include "util/file/LazyFile.h"

#include "platform/FileSystem.h"
#include "util/file/SystemFailure.h"

namespace ov::util::file {
namespace {

using platform::Access;
using platform::Creation;
using platform::Lock;
using platform::SystemError;

} // namespace

void LazyFile::openHandle(Creation creation)
try {
    // A file that is open already stays as it is, so `open(false)` does not empty it again.
    if (file_.IsOpen())
        return;
    // Read-only ignores `creation`: the file must exist, even for `open(false)`.
    file_ = readOnly_ ? platform::File(name_, Access::Read, Creation::OpenExisting, Lock::Shared)
                      : platform::File(name_, Access::ReadWrite, creation, Lock::Exclusive);
} catch (const SystemError& error) {
    throw openFailure(name_, readOnly_, error);
}

void LazyFile::open(bool exists)
{
    openHandle(exists ? Creation::OpenExisting : Creation::CreateAlways);
}

platform::FileHandle LazyFile::handle()
{
    // First use without `open` keeps existing content, whereas `open(false)` starts with an empty
    // file.
    openHandle(Creation::OpenAlways);
    return file_;
}

void LazyFile::close()
{
    failingWith(ErrorCode::SystemCallFailed, u"unable to close file handle!", [&] { file_.Close(); });
}

void LazyFile::remove()
{
    close();
    failingWith(ErrorCode::SystemCallFailed, u"unable to delete file!", [&] { platform::RemoveFile(name_); });
}

void LazyFile::flush()
{
    failingWith(ErrorCode::SystemCallFailed, u"Unable to flush the file!", [&] { handle().Sync(); });
}

void LazyFile::seek(uint64_t position)
{
    failingWith(ErrorCode::BadPosition, u"unable to move the file pointer!", [&] { handle().Seek(position); });
}

uint64_t LazyFile::readSome(uint64_t count, void* buffer)
{
    return failingWith(ErrorCode::ReadFailed, u"Reading data from file produced error!",
                       [&] { return handle().Read(buffer, count); });
}

uint64_t LazyFile::write(uint64_t count, const void* data)
{
    const size_t taken = failingWith(ErrorCode::WriteFailed, u"Writing data to file produced error!",
                                     [&] { return handle().WriteSome(data, count); });
    // `WriteSome` may take fewer bytes than offered. If it takes 60 of 100, the remaining 40 are
    // written from offset 60.
    failingWith(ErrorCode::WriteFailed, u"Not enough bytes written to file!",
                [&] { file_.Write(static_cast<const char*>(data) + taken, count - taken); });
    return count;
}

uint64_t LazyFile::size()
{
    return failingWith(ErrorCode::SystemCallFailed, u"unable to determine file size!", [&] { return handle().Size(); });
}

void LazyFile::resize(uint64_t newSize)
try {
    // This also opens the file, which the direct use of `file_` below depends on.
    seek(newSize);
    file_.Resize(newSize);
} catch (const SystemError& error) {
    throw Exception(ErrorCode::ResizeFailed, u"Unable to resize \"" + name_ + u"\"! (" + error.text() + u")");
}

} // namespace ov::util::file
