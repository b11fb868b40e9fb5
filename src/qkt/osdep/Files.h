#pragma once

#include "qkt/StringBase.h"

/// Files and links by absolute path. Unless stated, a relative path throws `InvalidArgument` and a failure of the
/// system `WinError`.
namespace ov::qkt::osdep {

/// False for a relative path.
bool IsDirectory(const StringBase& path);
bool IsSymbolicLink(const StringBase& path);
/// A bare text may be relative.
bool IsDirectory(const char16_t* path);
bool IsDirectory(const char* path);
bool IsSymbolicLink(const char16_t* path);
bool IsSymbolicLink(const char* path);

/// Follows symbolic links.
bool IsRegularFile(WideView path);

/// Nothing happens when both are one file. Throws `FileAlreadyExists`, `PosixError` when a file cannot be opened,
/// and `FileReadFailed` or `FileWriteFailed`, which leave a partly written target.
void CopyFileTo(WideView source, WideView target, bool overwrite);
/// Replaces the target. Nothing happens when both are one file.
void MoveFileTo(WideView source, WideView target);
/// Of a symbolic link, only the link is deleted.
void DeleteFilePath(WideView path);

using LinkMaker = void (*)(WideView link, WideView target);
/// Always, here. `maker` receives the system's own function for it, which throws `platform::SystemError`.
bool IsSymbolicLinkSupported(LinkMaker* maker = nullptr);
/// Either path may be relative.
void MakeSymbolicLink(WideView link, WideView target);
/// Throws `InvalidArgument` for anything but a link.
StringBase ReadSymbolicLink(WideView link);

} // namespace ov::qkt::osdep
