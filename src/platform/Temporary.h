#pragma once

#include "platform/File.h"

namespace ov::platform {

/// `$TMPDIR` when that is an absolute path, else /tmp; with a final separator.
std::u16string TemporaryFolder();

/// The folder "<name>-<user id>" in the temporary folder, with a final separator; it is made when missing. Throws
/// `SystemError` unless it is a real folder that belongs to this user and is closed to everyone else.
std::u16string PrivateTemporaryFolder(std::u16string_view name);

/// `prefix`, random hexadecimal digits and ".tmp": a path at which nothing exists. Nothing is created.
std::u16string UnusedPath(PathView prefix);
/// An unused path in the folder of `path` whose name is not derived from the last name of `path`, which may already be
/// as long as a name can be.
std::u16string UnusedPathInFolderOf(PathView path);
/// "<path>~", random hexadecimal digits and ".tmp" where a folder can hold that name, else `UnusedPathInFolderOf`.
std::u16string UnusedVariantOf(PathView path);

/// Whether a folder can hold the last name of `path`, counted in bytes as the system takes it.
bool FitsInFolder(PathView path);

/// A new, private file in the temporary folder, open for reading and writing and removed with the object.
class TemporaryFile {
public:
    explicit TemporaryFile(std::u16string_view namePrefix);
    ~TemporaryFile();

    FileHandle file() const noexcept { return file_; }
    const std::u16string& path() const noexcept { return path_; }

private:
    std::u16string path_;
    std::string nativePath_;
    File file_;
};

} // namespace ov::platform
