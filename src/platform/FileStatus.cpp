#include "platform/FileSystem.h"

#include <sys/stat.h>

#include <cerrno>

namespace ov::platform {
namespace {

FileKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Directory;
    return S_ISLNK(mode) ? FileKind::SymbolicLink : FileKind::Other;
}

bool IsOfKind(PathView path, Links links, FileKind kind)
{
    const auto status = StatusOf(path, links);
    return status && status->kind == kind;
}

/// Whether the failure of a question about a file says that nothing is there that any call could reach: no such
/// name, a file where a folder would have to be on the way, a name longer than any that a folder holds, or links that
/// lead on without end.
bool MeansAbsent(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP;
}

} // namespace

std::optional<FileStatus> StatusOf(PathView path, Links links)
{
    std::string native;
    try {
        native = ToNativePath(path);
    } catch (const SystemError&) {
        return std::nullopt; // The text names nothing here.
    }
    struct stat status = {};
    if ((links == Links::Follow ? stat : lstat)(native.c_str(), &status) != 0) {
        if (MeansAbsent(errno))
            return std::nullopt;
        throw SystemError(errno, path);
    }
    return FileStatus{.kind = KindOf(status.st_mode),
                      .identity = {status.st_dev, status.st_ino},
                      .size = static_cast<uint64_t>(status.st_size),
                      .readOnly = !(status.st_mode & S_IWUSR),
                      .permissions = static_cast<uint32_t>(status.st_mode & ALLPERMS),
                      .modifiedSeconds = status.st_mtim.tv_sec,
                      .modifiedNanoseconds = static_cast<uint32_t>(status.st_mtim.tv_nsec)};
}

bool Exists(PathView path)
{
    return StatusOf(path).has_value();
}

bool IsDirectory(PathView path)
{
    return IsOfKind(path, Links::Follow, FileKind::Directory);
}

bool IsRegularFile(PathView path)
{
    return IsOfKind(path, Links::Follow, FileKind::Regular);
}

bool IsSymbolicLink(PathView path)
{
    return IsOfKind(path, Links::Keep, FileKind::SymbolicLink);
}

bool IsReadOnly(PathView path)
{
    const auto status = StatusOf(path);
    return status && status->readOnly;
}

bool IsSameFile(PathView first, PathView second)
{
    const auto one = StatusOf(first);
    const auto other = StatusOf(second);
    return one && other && one->identity == other->identity;
}

} // namespace ov::platform
