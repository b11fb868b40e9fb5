#pragma once

#include "platform/Path.h"
#include "platform/SystemError.h"

#include <cstddef>
#include <cstdint>

namespace ov::platform {

/// Reads and writes an open file that someone else owns. Every failure throws `SystemError`; interrupted calls are
/// repeated.
class FileHandle {
public:
    static constexpr int kClosed = -1;

    FileHandle() noexcept = default;
    explicit FileHandle(int descriptor) noexcept : descriptor_(descriptor) {}

    bool IsOpen() const noexcept { return descriptor_ != kClosed; }
    int descriptor() const noexcept { return descriptor_; }

    /// Answer fewer bytes than asked only at the end of the file. The `At` forms leave the position alone.
    size_t Read(void* buffer, size_t count) const;
    size_t ReadAt(uint64_t offset, void* buffer, size_t count) const;

    /// Write everything or throw.
    void Write(const void* data, size_t count) const;
    void WriteAt(uint64_t offset, const void* data, size_t count) const;
    /// Writes what the system takes in one call, and answers how much that was.
    size_t WriteSome(const void* data, size_t count) const;

    void Seek(uint64_t offset) const;
    uint64_t Position() const;
    uint64_t Size() const;
    void Resize(uint64_t size) const;
    /// Returns when the data is on the disk.
    void Sync() const;

protected:
    int descriptor_ = kClosed;
};

enum class Access { Read, Write, ReadWrite, Append };

enum class Creation {
    OpenExisting,
    OpenAlways,       ///< creates a missing file
    CreateAlways,     ///< creates a missing file, empties an existing one
    CreateNew,        ///< fails when the name is taken, even by a dangling link
    TruncateExisting, ///< empties an existing file, fails without one
};

/// The share mode: an advisory lock, held until the file is closed. A conflict fails the open at once, before
/// anything is truncated, also within one process.
enum class Lock { None, Shared, Exclusive };

/// Permission bits of a file that gets created; the umask narrows them.
enum class Permissions : uint32_t { Default = 0666, OwnerOnly = 0600 };

/// Owns an open regular file. Folders, pipes and devices are refused without blocking, and a read-only file is
/// refused for writing, to root as well.
class File : public FileHandle {
public:
    File() noexcept = default;
    explicit File(PathView path, Access access = Access::Read, Creation creation = Creation::OpenExisting,
                  Lock lock = Lock::None, Permissions permissions = Permissions::Default);
    /// Takes over a descriptor of any kind.
    static File Adopt(int descriptor) noexcept
    {
        File file;
        file.descriptor_ = descriptor;
        return file;
    }
    File(File&& other) noexcept : FileHandle(other.Detach()) {}
    File& operator=(File&& other) noexcept;
    /// Closes silently. Whoever wrote calls `Close` first.
    ~File();

    /// Throws when the system reports a late write error. The file counts as closed either way.
    void Close();
    /// Hands the descriptor to the caller.
    [[nodiscard]] int Detach() noexcept;
};

} // namespace ov::platform
