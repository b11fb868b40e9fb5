/*
 * Changes and lists files, folders and links through Linux system calls, with paths converted to
 * their native form first. Failures throw SystemError, except in TryRemoveFile and where a copy
 * merely loses its permissions. The moves build on each other: MoveFileToFreeName falls back on
 * MoveFile, which falls back on CopyFile between file systems.
 */
#include "platform/FileSystem.h"

#include "platform/ReplacementFile.h"
#include "platform/SystemCall.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <tuple>

namespace ov::platform {
namespace {

constexpr size_t kCopyPieceSize = size_t{1} << 20;

/// The system would let a read-only file be unlinked or renamed over.
void RefuseReadOnly(PathView path)
{
    // Links::Keep looks at the link itself, since unlink and rename act on the name and not on its
    // target. A missing file passes.
    const auto status = StatusOf(path, Links::Keep);
    if (status && status->readOnly)
        throw SystemError(EACCES);
}

void CopyContent(FileHandle source, FileHandle target)
{
    const auto piece = std::make_unique_for_overwrite<char[]>(kCopyPieceSize);
    // Read answers less than a full piece only at the end of the file, so 0 means that all is
    // copied.
    while (const size_t count = source.Read(piece.get(), kCopyPieceSize))
        target.Write(piece.get(), count);
}

bool CopyPermissions(FileHandle source, FileHandle target)
{
    struct stat status = {};
    // A failure is answered, not thrown, so the copy goes on without the permissions. The mask
    // drops the set-user-ID, set-group-ID and sticky bits.
    return fstat(source.descriptor(), &status) == 0 && fchmod(target.descriptor(), status.st_mode & ACCESSPERMS) == 0;
}

} // namespace

std::u16string CurrentDirectory()
{
    // With a null buffer, glibc allocates one of the right size, which must go back through free.
    const std::unique_ptr<char, void (*)(void*)> path(getcwd(nullptr, 0), std::free);
    if (!path)
        throw SystemError(errno);
    return FromNativePath(path.get());
}

void SetCurrentDirectory(PathView path)
{
    Checked(chdir(ToNativePath(path).c_str()));
}

void SetReadOnly(PathView path, bool readOnly)
{
    const std::string native = ToNativePath(path);
    struct stat status = {};
    Checked(stat(native.c_str(), &status));
    // Making a file writable gives the right to its owner alone: 0664 becomes 0444 and then 0644.
    const mode_t mode = readOnly ? status.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : status.st_mode | S_IWUSR;
    Checked(chmod(native.c_str(), mode & ALLPERMS));
}

void SetPermissions(PathView path, uint32_t permissions)
{
    Checked(chmod(ToNativePath(path).c_str(), permissions & ALLPERMS));
}

void RemoveFile(PathView path)
{
    RefuseReadOnly(path);
    Checked(unlink(ToNativePath(path).c_str()));
}

bool TryRemoveFile(PathView path)
try {
    RemoveFile(path);
    return true;
} catch (const SystemError&) {
    return false;
}

void RemoveOwnFile(PathView path)
{
    // Unlike RemoveFile, this also removes a file without write permission.
    Checked(unlink(ToNativePath(path).c_str()));
}

bool CopyFile(PathView source, PathView target)
{
    // Two paths to one file need no copy; a missing target never counts as the same file.
    if (IsSameFile(source, target))
        return true;
    // The shared lock lasts until the function returns, and an exclusive lock held elsewhere makes
    // the open fail.
    const File original(source, Access::Read, Creation::OpenExisting, Lock::Shared);
    ReplacementFile copy(target);
    const bool permissionsKept = CopyPermissions(original, copy.file());
    CopyContent(original, copy.file());
    copy.Commit();
    return permissionsKept;
}

bool MoveFile(PathView source, PathView target)
{
    if (IsSameFile(source, target))
        return true;
    // This comes before the rename, which asks for write permission on the folder and not on the
    // file it replaces.
    RefuseReadOnly(target);
    const std::string from = ToNativePath(source);
    const std::string to = ToNativePath(target);
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    // EXDEV means that the paths are on different file systems, where only a copy can help.
    if (errno != EXDEV)
        throw SystemError(errno);
    const bool permissionsKept = CopyFile(source, target);
    // The source goes last, so a copy that throws leaves it in place.
    Checked(unlink(from.c_str()));
    return permissionsKept;
}

void MoveFileToFreeName(PathView source, PathView target)
{
    const std::string from = ToNativePath(source);
    const std::string to = ToNativePath(target);
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    // Some file systems cannot refuse to replace in the same call; there the name is looked at first.
    if (errno != EINVAL && errno != ENOSYS && errno != EXDEV)
        throw SystemError(errno);
    // Links::Keep makes a dangling link count as a taken name.
    if (StatusOf(target, Links::Keep))
        throw SystemError(EEXIST);
    // Whether the permissions were kept is dropped here, as this function has no result to report
    // it with.
    std::ignore = MoveFile(source, target);
}

void MakeDirectory(PathView path)
{
    Checked(mkdir(ToNativePath(path).c_str(), ACCESSPERMS));
}

void RemoveDirectory(PathView path)
{
    Checked(rmdir(ToNativePath(path).c_str()));
}

std::vector<std::u16string> ListDirectory(PathView path)
{
    // An empty path lists the current directory.
    const std::string native = path.empty() ? "." : ToNativePath(path);
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(native.c_str()), closedir);
    if (!folder)
        throw SystemError(errno);

    std::vector<std::u16string> names;
    // readdir answers null both at the end and on an error, and only errno tells them apart. It is
    // reset before every call because the loop body may change it.
    for (errno = 0; const dirent* entry = readdir(folder.get()); errno = 0) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(FromNativePath(name));
    }
    if (errno != 0)
        throw SystemError(errno);
    // readdir gives names in no particular order.
    std::ranges::sort(names);
    return names;
}

void MakeSymbolicLink(PathView link, PathView target)
{
    // The system stores the target as text and does not check that it exists.
    Checked(symlink(ToNativePath(target).c_str(), ToNativePath(link).c_str()));
}

void MakeHardLink(PathView link, PathView existing)
{
    // The "::" is needed because the parameter hides the system function of the same name.
    Checked(::link(ToNativePath(existing).c_str(), ToNativePath(link).c_str()));
}

std::u16string ReadSymbolicLink(PathView link)
{
    char target[PATH_MAX];
    const ssize_t length = Checked(readlink(ToNativePath(link).c_str(), target, sizeof target));
    // readlink writes no terminating zero, so the length goes along.
    return FromNativePath({target, static_cast<size_t>(length)});
}

} // namespace ov::platform
