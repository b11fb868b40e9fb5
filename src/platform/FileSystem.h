#pragma once

#include "platform/Path.h"
#include "platform/SystemError.h"

#include <cstdint>
#include <optional>
#include <vector>

/// Files and folders by name. Queries answer "no" where nothing is there that a call could reach: the system knows no
/// such name, a file stands where a folder would have to be, the name is too long for a folder, links lead on without
/// end, or the text names nothing here. Any other failure to look throws a `SystemError` that names the path, since a
/// file that is there but cannot be seen must not be taken for a free name. Operations throw `SystemError`.
namespace ov::platform {

enum class FileKind { Regular, Directory, SymbolicLink, Other };
enum class Links { Follow, Keep };

/// Equal for every name of one file.
struct FileIdentity {
    uint64_t device;
    uint64_t inode;

    auto operator<=>(const FileIdentity&) const = default;
};

struct FileStatus {
    FileKind kind;
    FileIdentity identity;
    uint64_t size;
    /// The owner's write bit is clear.
    bool readOnly;
    /// The mode bits, as `SetPermissions` takes them.
    uint32_t permissions;
    /// The last write, since 1970-01-01 UTC.
    int64_t modifiedSeconds;
    uint32_t modifiedNanoseconds;
};

std::optional<FileStatus> StatusOf(PathView path, Links links = Links::Follow);
bool Exists(PathView path);
bool IsDirectory(PathView path);
bool IsRegularFile(PathView path);
bool IsSymbolicLink(PathView path);
bool IsReadOnly(PathView path);
/// Both exist and are one file, under whatever names.
bool IsSameFile(PathView first, PathView second);

/// The absolute path with `/` as its separator and without `.` and `..`; it need not exist, and a final separator
/// stays. A `..` behind a symbolic link stays too, since dropping it would name another file. A drive path comes back
/// unchanged.
std::u16string FullPath(PathView path);
/// The full path with every symbolic link resolved, dangling ones too. It need not exist, but where the path goes on
/// after a link that leads to no folder, there is no such file, as the system would say.
std::u16string RealPath(PathView path);
/// The file that a document's name leads to: `RealPath`, where a link at the last name leads to a name of the same
/// extension, in any case, or of one that chooses the same format (`FormatOfExtension`). A link that leads to a file
/// of another extension, such as another document's component, names no document that may be written or taken for
/// this one, so it throws a `SystemError` that says so.
std::u16string DocumentPath(PathView path);
/// Whether `path`, links resolved, lies at any depth inside `folder`. It need not exist; a path that its links lead
/// nowhere or on without end is beneath nothing.
bool IsBeneath(PathView path, PathView folder);
/// The full path of the file that a document names by the relative `name`: beside the file that the document's name
/// leads to, where a save puts it, unless only the folder of the name itself holds one, as a save through a link once
/// left it there.
std::u16string CompanionPath(PathView document, PathView name);

std::u16string CurrentDirectory();
void SetCurrentDirectory(PathView path);

void SetReadOnly(PathView path, bool readOnly);
void SetPermissions(PathView path, uint32_t permissions);

/// Removes a file or a symbolic link; a read-only file is refused.
void RemoveFile(PathView path);
/// The same, answering whether it worked.
bool TryRemoveFile(PathView path);
/// Removes a file that the caller made or set aside itself, read-only or not.
void RemoveOwnFile(PathView path);

/// Gives the target the content and permissions of the source. A failure leaves an existing target as it was, a
/// read-only one is refused, and nothing happens when both are one file. Answers whether the permissions came along:
/// some file systems keep none, and the copy is good all the same.
bool CopyFile(PathView source, PathView target);
/// Renames, replacing the target; across file systems it copies and removes, and answers as `CopyFile`. A read-only
/// target is refused, and nothing happens when both are one file.
bool MoveFile(PathView source, PathView target);
/// Renames onto a free name: whatever stands at the target is never replaced, and the failure is `EEXIST`. Across
/// file systems it copies and removes.
void MoveFileToFreeName(PathView source, PathView target);

void MakeDirectory(PathView path);
/// The folder must be empty.
void RemoveDirectory(PathView path);
/// The bare names in a folder, without `.` and `..`, in ordinal order. The empty path is the current folder.
std::vector<std::u16string> ListDirectory(PathView path);

void MakeSymbolicLink(PathView link, PathView target);
/// A second name of an existing file; not every file system has them.
void MakeHardLink(PathView link, PathView existing);
std::u16string ReadSymbolicLink(PathView link);

} // namespace ov::platform
