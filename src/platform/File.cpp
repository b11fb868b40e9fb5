#include "platform/File.h"

#include "platform/SystemCall.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace ov::platform {
namespace {

/// Repeats `step(done)`, which moves some of the remaining bytes, until all are moved or it moves none.
template <class Step>
size_t Transfer(size_t count, Step step)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t moved = Retried([&] { return step(done); });
        if (moved == 0)
            break;
        done += static_cast<size_t>(moved);
    }
    return done;
}

template <class Step>
void TransferAll(size_t count, Step step)
{
    if (Transfer(count, step) < count)
        throw SystemError(ENOSPC);
}

/// An offset beyond 63 bits turns negative, which the system refuses.
off_t Offset(uint64_t offset)
{
    return static_cast<off_t>(offset);
}

struct stat StatusOf(int descriptor)
{
    struct stat status = {};
    Checked(fstat(descriptor, &status));
    return status;
}

int OpenFlags(Access access, Creation creation)
{
    // Without O_NONBLOCK, opening a pipe would wait for its other end. Regular files ignore the flag.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (access == Access::ReadWrite)
        flags |= O_RDWR;
    else if (access != Access::Read)
        flags |= O_WRONLY;
    if (access == Access::Append)
        flags |= O_APPEND;
    if (creation != Creation::OpenExisting && creation != Creation::TruncateExisting)
        flags |= O_CREAT;
    if (creation == Creation::CreateNew)
        flags |= O_EXCL;
    return flags;
}

void RefuseUnfit(const struct stat& status, Access access)
{
    if (S_ISDIR(status.st_mode))
        throw SystemError(EISDIR);
    if (!S_ISREG(status.st_mode))
        throw SystemError(EINVAL, "Not a regular file");
    if (access != Access::Read && !(status.st_mode & S_IWUSR))
        throw SystemError(EACCES);
}

/// Only a conflict counts as a failure: a file system that has no locks must still be usable.
void TakeLock(int descriptor, Lock lock)
{
    if (lock == Lock::None)
        return;
    if (flock(descriptor, LOCK_NB | (lock == Lock::Shared ? LOCK_SH : LOCK_EX)) != 0 && errno == EWOULDBLOCK)
        throw SystemError(EWOULDBLOCK, "The file is in use");
}

} // namespace

size_t FileHandle::Read(void* buffer, size_t count) const
{
    auto* const bytes = static_cast<char*>(buffer);
    return Transfer(count, [&](size_t done) { return read(descriptor_, bytes + done, count - done); });
}

size_t FileHandle::ReadAt(uint64_t offset, void* buffer, size_t count) const
{
    auto* const bytes = static_cast<char*>(buffer);
    return Transfer(count,
                    [&](size_t done) { return pread(descriptor_, bytes + done, count - done, Offset(offset + done)); });
}

void FileHandle::Write(const void* data, size_t count) const
{
    const auto* const bytes = static_cast<const char*>(data);
    TransferAll(count, [&](size_t done) { return write(descriptor_, bytes + done, count - done); });
}

void FileHandle::WriteAt(uint64_t offset, const void* data, size_t count) const
{
    const auto* const bytes = static_cast<const char*>(data);
    TransferAll(count,
                [&](size_t done) { return pwrite(descriptor_, bytes + done, count - done, Offset(offset + done)); });
}

size_t FileHandle::WriteSome(const void* data, size_t count) const
{
    return static_cast<size_t>(Retried([&] { return write(descriptor_, data, count); }));
}

void FileHandle::Seek(uint64_t offset) const
{
    Checked(lseek(descriptor_, Offset(offset), SEEK_SET));
}

uint64_t FileHandle::Position() const
{
    return static_cast<uint64_t>(Checked(lseek(descriptor_, 0, SEEK_CUR)));
}

uint64_t FileHandle::Size() const
{
    return static_cast<uint64_t>(StatusOf(descriptor_).st_size);
}

void FileHandle::Resize(uint64_t size) const
{
    Retried([&] { return ftruncate(descriptor_, Offset(size)); });
}

void FileHandle::Sync() const
{
    Retried([&] { return fsync(descriptor_); });
}

// Delegating makes the destructor run, and close the file, when a later step throws.
File::File(PathView path, Access access, Creation creation, Lock lock, Permissions permissions) : File()
{
    const std::string native = ToNativePath(path);
    descriptor_ =
        Retried([&] { return open(native.c_str(), OpenFlags(access, creation), static_cast<mode_t>(permissions)); });
    try {
        RefuseUnfit(StatusOf(descriptor_), access);
        TakeLock(descriptor_, lock);
        if (creation == Creation::CreateAlways || creation == Creation::TruncateExisting)
            Resize(0);
    } catch (const SystemError&) {
        // A file that only this call made goes with it.
        if (creation == Creation::CreateNew)
            RemoveOwnName(native.c_str());
        throw;
    }
}

File& File::operator=(File&& other) noexcept
{
    File incoming(std::move(other));
    std::swap(descriptor_, incoming.descriptor_);
    return *this;
}

File::~File()
{
    if (IsOpen())
        close(descriptor_);
}

void File::Close()
{
    // Never repeated: the descriptor is gone even when the call fails.
    if (IsOpen())
        Checked(close(Detach()));
}

int File::Detach() noexcept
{
    return std::exchange(descriptor_, kClosed);
}

} // namespace ov::platform
